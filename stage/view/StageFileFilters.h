#pragma once

// The file-dialog filters of the stage's pictures and movies, each with its default extensions
// (the first for the first filter entry, and so on). The layer background's Open dialog and the
// Save Output dialog offer the same types.

inline constexpr const char* kBackgroundOpenFilter =
    "All Supported Formats|*.avi;*.bmp;*.cmp;*.jpg;*.pct;*.png;*.psd;*.tga;*.tif|AVI files (*.AVI)|*.avi|"
    "BMP files (*.BMP)|*.bmp|CMP files (*.CMP)|*.cmp|JPG files (*.JPG)|*.jpg|PCT files (*.PCT)|*.pct|"
    "PNG files (*.PNG)|*.png|PSD files (*.PSD)|*.psd|TGA files (*.TGA)|*.tga|TIF files (*.TIF)|*.tif||";
inline constexpr const char* kBackgroundOpenExtensions =
    "avi;bmp;cmp;jpg;pct;png;psd;tga;tif|avi|bmp|cmp|jpg|pct|png|psd|tga|tif||";

inline constexpr const char* kOutputSaveFilter = kBackgroundOpenFilter;
inline constexpr const char* kOutputSaveExtensions = kBackgroundOpenExtensions;
