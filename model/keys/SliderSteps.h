#pragma once

// The value steps of sliders and graph rows that cover 0 to 2 or 0 to 1 in 30 positions.
constexpr float kSliderStepFifteenth = 1.0f / 15.0f;
constexpr float kSliderStepThirtieth = 1.0f / 30.0f;
