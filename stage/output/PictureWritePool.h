#pragma once

// The pictures of an output sequence, written on a few worker threads while the stage paints the
// frames after them. Each frame is handed over with its read-back block, which its job owns from
// then on; at most a few frames are in hand at once, and handing over one more waits for room.
// When a picture cannot be written, the first such frame in the order they were handed over is
// the one reported; the frames after it are not written, and those a worker had already written
// are removed again, so the files left are the frames before it.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

class CPictureWritePool
{
public:
    // Writes the block as the file; the text that says why it could not, or an empty one. Runs on
    // a worker thread and may throw nothing.
    using CWrite = std::function<std::string(const std::string& fileName, const std::vector<std::uint8_t>& block)>;

    CPictureWritePool(CWrite write, int workerCount, int maxInHand);
    // Waits for the frames in hand, as Finish does.
    ~CPictureWritePool();
    CPictureWritePool(const CPictureWritePool&) = delete;
    CPictureWritePool& operator=(const CPictureWritePool&) = delete;

    // Hands a frame over to be written as `fileName`, first waiting while maxInHand frames are in
    // hand. False, and the frame is dropped, once a frame handed over before could not be written.
    bool Write(std::string fileName, std::vector<std::uint8_t> block);
    // Waits until every frame in hand is written or dropped; the text of the first frame (in the
    // order handed over) that could not be written, if any.
    std::optional<std::string> Finish();

    // Workers for this machine: one a core, up to four.
    static int WorkerCountForMachine();

private:
    struct CJob
    {
        int sequence = 0;
        std::string fileName;
        std::vector<std::uint8_t> block;
    };

    void Work();
    // With m_mutex held, after job `sequence` ended: written (as `fileName`) or refused with `failure`.
    // The files to remove go to `remove`.
    void Record(int sequence, const std::string& fileName, std::string failure, std::vector<std::string>& remove);
    bool FailedBefore(int sequence) const { return m_failedSequence && *m_failedSequence < sequence; }

    const CWrite m_write;
    const int m_maxInHand;

    std::mutex m_mutex;
    std::condition_variable m_jobQueued;
    std::condition_variable m_jobEnded;
    std::deque<CJob> m_queue;
    // Sequence numbers of the frames queued or being written, in order.
    std::vector<int> m_inHand;
    // Frames written while an earlier one was still in hand: removed again should that one fail.
    std::vector<std::pair<int, std::string>> m_writtenAhead;
    int m_nextSequence = 0;
    std::optional<int> m_failedSequence;
    std::string m_failure;
    bool m_closing = false;
    // Last, so that the workers start once everything they use is there.
    std::vector<std::thread> m_workers;
};
