#pragma once

// The start-up check that picture files can be handled at all.

// True when every format the program writes pictures in (the picture list but CMP) can be
// encoded in memory and read back as the same picture; JPEG, which is lossy, as a picture of
// the same size. Never throws. Start-up refuses to run without it ("Error loading image file
// support!").
bool LoadImageFileSupport();
