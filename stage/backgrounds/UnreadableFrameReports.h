#pragma once

// Background frames that cannot be read, said once a file: a damaged picture of a sequence or a
// movie whose reader refuses frames is named the first time, not again for every frame after it.

#include <optional>
#include <set>
#include <string>

#include "stage/backgrounds/BackgroundFrames.h"

class CUnreadableFrameReports
{
public:
    // The text that names the frame's file and the reason, or nothing when the file was named
    // before.
    std::optional<std::string> FirstReport(const CUnreadableFrame& frame);
    // Another project: every file is named again.
    void Forget() { m_reported.clear(); }

private:
    std::set<std::string> m_reported;
};
