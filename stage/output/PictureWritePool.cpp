/*
 * Writes pictures on worker threads that take jobs from one queue under m_mutex; each frame gets a
 * sequence number in the order it was handed over. Write waits on m_jobEnded while m_maxInHand
 * frames are in hand. Workers take a job under the lock, write it without the lock, then call
 * Record to note frames written ahead and the earliest failure. m_jobQueued wakes the workers for
 * a new job or for closing; m_jobEnded wakes Write and Finish each time a job leaves m_inHand.
 */
#include "stage/output/PictureWritePool.h"

#include <algorithm>
#include <filesystem>

CPictureWritePool::CPictureWritePool(CWrite write, int workerCount, int maxInHand)
    : m_write(std::move(write)), m_maxInHand(std::max(maxInHand, 1))
{
    // At least one worker, so queued jobs always get taken.
    const int workers = std::max(workerCount, 1);
    m_workers.reserve(static_cast<std::size_t>(workers));
    for (int i = 0; i < workers; ++i)
        m_workers.emplace_back([this] { Work(); });
}

CPictureWritePool::~CPictureWritePool()
{
    // Finish runs first, so every job has ended before the workers are told to close and joined.
    Finish();
    {
        const std::lock_guard lock(m_mutex);
        m_closing = true;
    }
    m_jobQueued.notify_all();
    for (std::thread& worker : m_workers)
        worker.join();
}

int CPictureWritePool::WorkerCountForMachine()
{
    // hardware_concurrency may report 0; the clamp turns that into one worker and caps larger
    // machines at four.
    return std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 4);
}

bool CPictureWritePool::Write(std::string fileName, std::vector<std::uint8_t> block)
{
    {
        std::unique_lock lock(m_mutex);
        // Waits for room, or stops waiting at once when a failure has been recorded.
        m_jobEnded.wait(lock, [this] { return m_failedSequence || static_cast<int>(m_inHand.size()) < m_maxInHand; });
        if (m_failedSequence)
            return false;
        const int sequence = m_nextSequence++;
        m_inHand.push_back(sequence);
        m_queue.push_back({sequence, std::move(fileName), std::move(block)});
    }
    m_jobQueued.notify_one();
    return true;
}

std::optional<std::string> CPictureWritePool::Finish()
{
    std::unique_lock lock(m_mutex);
    m_jobEnded.wait(lock, [this] { return m_inHand.empty(); });
    if (!m_failedSequence)
        return std::nullopt;
    return m_failure;
}

void CPictureWritePool::Work()
{
    std::unique_lock lock(m_mutex);
    for (;;)
    {
        // A worker returns only when closing and the queue is empty, so queued jobs are still
        // taken off first.
        m_jobQueued.wait(lock, [this] { return m_closing || !m_queue.empty(); });
        if (m_queue.empty())
            return;
        CJob job = std::move(m_queue.front());
        m_queue.pop_front();
        // A job after the recorded failure is dropped without being written.
        const bool dropped = FailedBefore(job.sequence);
        std::string failure;
        if (!dropped)
        {
            // The lock is released during the write so that other workers and Write can go on.
            lock.unlock();
            failure = m_write(job.fileName, job.block);
            // The block is freed before the lock is taken back.
            job.block = {};
            lock.lock();
        }

        std::vector<std::string> remove;
        if (!dropped)
            Record(job.sequence, job.fileName, std::move(failure), remove);
        if (!remove.empty())
        {
            // The frame stays in hand until its removals are done, so Finish waits for them.
            lock.unlock();
            for (const std::string& name : remove)
            {
                std::error_code ignored;
                std::filesystem::remove(name, ignored);
            }
            lock.lock();
        }
        m_inHand.erase(std::find(m_inHand.begin(), m_inHand.end(), job.sequence));
        // Frames written ahead of the earliest one still in hand can no longer be undone by a
        // failure, e.g. with {3, 5} in hand, an entry for 2 goes and one for 4 stays.
        const int firstInHand = m_inHand.empty() ? m_nextSequence : m_inHand.front();
        std::erase_if(m_writtenAhead, [firstInHand](const auto& written) { return written.first < firstInHand; });
        m_jobEnded.notify_all();
    }
}

// A success is removed if an earlier frame has already failed, or noted when an earlier frame is
// still in hand; a failure earlier than the recorded one replaces it and removes the files written
// after it.
void CPictureWritePool::Record(int sequence, const std::string& fileName, std::string failure,
                               std::vector<std::string>& remove)
{
    if (failure.empty())
    {
        if (FailedBefore(sequence))
            remove.push_back(fileName);
        else if (m_inHand.front() < sequence)
            m_writtenAhead.emplace_back(sequence, fileName);
        return;
    }
    // A failure later than the one already recorded changes nothing; only the earliest in
    // handing-over order counts.
    if (m_failedSequence && *m_failedSequence < sequence)
        return;
    m_failedSequence = sequence;
    m_failure = std::move(failure);
    // Files written after the new earliest failure are queued for removal and dropped from
    // m_writtenAhead.
    for (const auto& [written, name] : m_writtenAhead)
    {
        if (written > sequence)
            remove.push_back(name);
    }
    std::erase_if(m_writtenAhead, [sequence](const auto& written) { return written.first > sequence; });
}
