// The workers that write an output sequence: every frame in its own file with its own pixels,
// failures reported in frame order with the frames after them taken back, and the waits.
#include "stage/output/PictureWritePool.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace
{

using Block = std::vector<std::uint8_t>;
using namespace std::chrono_literals;

// A block that no other frame has: its length and its bytes follow the frame.
Block FrameBlock(int frame)
{
    Block block(static_cast<std::size_t>(10 + frame));
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<std::uint8_t>(frame * 37 + static_cast<int>(i) * 5);
    return block;
}

// Writes the block's bytes as they are.
std::string WriteBytes(const std::string& fileName, const Block& block)
{
    std::ofstream file(fileName, std::ios::binary);
    file.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(block.size()));
    return file.good() ? std::string() : "cannot write " + fileName;
}

Block ReadBytes(const std::string& fileName)
{
    std::ifstream file(fileName, std::ios::binary);
    return Block(std::istreambuf_iterator<char>(file), {});
}

class PictureWritePoolTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_folder.isValid()); }

    std::string FrameFile(int frame) const
    {
        return m_folder.filePath(QString("frame%1.raw").arg(frame)).toStdString();
    }

    std::set<int> FramesOnDisk(int count) const
    {
        std::set<int> frames;
        for (int frame = 0; frame < count; ++frame)
            if (std::filesystem::exists(FrameFile(frame)))
                frames.insert(frame);
        return frames;
    }

    QTemporaryDir m_folder;
};

} // namespace

TEST_F(PictureWritePoolTest, EveryFrameGoesToItsOwnFileWithItsOwnBlockAndFewWritersAtOnce)
{
    constexpr int kWorkers = 3;
    constexpr int kFrames = 24;
    std::atomic<int> writing = 0;
    std::atomic<int> mostWriting = 0;
    CPictureWritePool pool(
        [&](const std::string& fileName, const Block& block) {
            const int now = ++writing;
            for (int most = mostWriting; now > most && !mostWriting.compare_exchange_weak(most, now);)
                ;
            std::this_thread::sleep_for(1ms);
            const std::string failure = WriteBytes(fileName, block);
            --writing;
            return failure;
        },
        kWorkers, kWorkers + 1);
    for (int frame = 0; frame < kFrames; ++frame)
        ASSERT_TRUE(pool.Write(FrameFile(frame), FrameBlock(frame)));
    EXPECT_EQ(pool.Finish(), std::nullopt);

    for (int frame = 0; frame < kFrames; ++frame)
        EXPECT_EQ(ReadBytes(FrameFile(frame)), FrameBlock(frame)) << frame;
    EXPECT_LE(mostWriting, kWorkers);
}

// Frame 5 fails first; frame 3, handed over before it, fails after it and is the one reported.
TEST_F(PictureWritePoolTest, TheFirstFailureInFrameOrderIsReportedAndTheFramesAfterItAreNotKept)
{
    constexpr int kFrames = 16;
    std::promise<void> frame5Failed;
    const std::shared_future<void> frame5Done = frame5Failed.get_future().share();
    // The frames after 5 are held until the pool has refused a frame, so that however the
    // threads are scheduled, the frames in hand cannot all end before frame 5's failure counts.
    std::promise<void> refused;
    const std::shared_future<void> refusalSeen = refused.get_future().share();
    std::mutex mutex;
    std::vector<int> written;
    CPictureWritePool pool(
        [&](const std::string& fileName, const Block& block) -> std::string {
            const int frame = static_cast<int>(block.size()) - 10;
            if (frame > 5)
                refusalSeen.wait_for(5s);
            if (frame == 5)
            {
                frame5Failed.set_value();
                return "frame 5 failed";
            }
            if (frame == 3)
            {
                frame5Done.wait_for(5s);
                std::this_thread::sleep_for(30ms);
                return "frame 3 failed";
            }
            const std::lock_guard lock(mutex);
            written.push_back(frame);
            return WriteBytes(fileName, block);
        },
        4, 6);
    int handedOver = 0;
    while (handedOver < kFrames && pool.Write(FrameFile(handedOver), FrameBlock(handedOver)))
        ++handedOver;
    refused.set_value();
    EXPECT_EQ(pool.Finish(), "frame 3 failed");

    // Once a failure is known, no further frame is taken.
    EXPECT_LT(handedOver, kFrames);
    EXPECT_FALSE(pool.Write(FrameFile(kFrames), FrameBlock(kFrames)));
    EXPECT_EQ(FramesOnDisk(kFrames + 1), (std::set<int>{0, 1, 2}));
    for (int frame = 0; frame < 3; ++frame)
        EXPECT_EQ(ReadBytes(FrameFile(frame)), FrameBlock(frame)) << frame;
}

TEST_F(PictureWritePoolTest, HandingOverWaitsForRoomAndFinishWaitsForEveryFrameInHand)
{
    std::promise<void> open;
    const std::shared_future<void> gate = open.get_future().share();
    CPictureWritePool pool(
        [gate](const std::string& fileName, const Block& block) {
            gate.wait();
            return WriteBytes(fileName, block);
        },
        2, 3);
    for (int frame = 0; frame < 3; ++frame)
        ASSERT_TRUE(pool.Write(FrameFile(frame), FrameBlock(frame)));

    const std::shared_future<bool> fourth =
        std::async(std::launch::async, [&] { return pool.Write(FrameFile(3), FrameBlock(3)); }).share();
    EXPECT_EQ(fourth.wait_for(100ms), std::future_status::timeout);
    std::future<std::optional<std::string>> finished = std::async(std::launch::async, [&pool, fourth] {
        // Only once the fourth frame is in hand.
        fourth.wait();
        return pool.Finish();
    });
    EXPECT_EQ(finished.wait_for(50ms), std::future_status::timeout);
    EXPECT_TRUE(FramesOnDisk(4).empty());

    open.set_value();
    EXPECT_TRUE(fourth.get());
    EXPECT_EQ(finished.get(), std::nullopt);
    EXPECT_EQ(FramesOnDisk(4), (std::set<int>{0, 1, 2, 3}));
}
