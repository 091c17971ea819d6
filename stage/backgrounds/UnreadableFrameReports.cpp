/*
 * Builds the once-per-file message for an unreadable background frame, keyed by the full path
 * stored in m_reported.
 */
#include "stage/backgrounds/UnreadableFrameReports.h"

#include <filesystem>

std::optional<std::string> CUnreadableFrameReports::FirstReport(const CUnreadableFrame& frame)
{
    // Insertion fails for a path seen before, so only the first frame from that file yields text;
    // movie index 4 is named "Frame 5".
    if (!m_reported.insert(frame.path).second)
        return std::nullopt;
    const std::string name = std::filesystem::path(frame.path).filename().string();
    const std::string what = frame.movieFrame < 0
                                 ? "The background picture \"" + name + "\""
                                 : "Frame " + std::to_string(frame.movieFrame + 1) + " of the background movie \"" +
                                       name + "\"";
    return what + " cannot be read and is not shown: " + frame.reason;
}
