#pragma once

// Object names: the next name in a series, for names that must differ from the names of the
// other objects of a kind, and which typed names are kept.

#include <string>

// The name with its trailing number increased by one: "Spark" becomes "Spark 1", "Spark 9"
// "Spark 10", "x99" "x100"; an empty name becomes "1". The result always differs from `name`,
// so repeating it runs through new names only.
std::string IncrementNameNumber(const std::string& name);

// Whether a name typed for an object may replace its name: it holds a character other than
// white space.
bool IsAcceptableName(const std::string& name);
