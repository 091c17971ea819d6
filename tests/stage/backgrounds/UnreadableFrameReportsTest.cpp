// Unreadable background frames are named once a file, with the file's name and the reason.
#include "stage/backgrounds/UnreadableFrameReports.h"

#include <gtest/gtest.h>

TEST(UnreadableFrameReportsTest, EachFileIsNamedOnceWithItsReasonUntilForgotten)
{
    CUnreadableFrameReports reports;
    const CUnreadableFrame picture{"/shots/fire0003.png", -1, "The file is damaged"};
    EXPECT_EQ(reports.FirstReport(picture),
              "The background picture \"fire0003.png\" cannot be read and is not shown: The file is damaged");
    EXPECT_EQ(reports.FirstReport(picture), std::nullopt);
    EXPECT_EQ(reports.FirstReport({"/shots/fire0003.png", -1, "Another reason"}), std::nullopt) << "once a file";

    // Frame 12 (counted from 0) is the movie's 13th.
    const CUnreadableFrame movie{"/shots/clip.avi", 12, "The frame cannot be decoded."};
    EXPECT_EQ(reports.FirstReport(movie), "Frame 13 of the background movie \"clip.avi\" cannot be read and is not "
                                          "shown: The frame cannot be decoded.");
    EXPECT_EQ(reports.FirstReport({"/shots/clip.avi", 14, "The frame cannot be decoded."}), std::nullopt);
    // Another file of the same name in another folder is another file.
    EXPECT_NE(reports.FirstReport({"/other/fire0003.png", -1, "Missing"}), std::nullopt);

    reports.Forget();
    EXPECT_NE(reports.FirstReport(picture), std::nullopt);
}
