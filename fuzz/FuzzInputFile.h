#pragma once

// A harness's input as a file, so that it is read through the reader that opens the user's
// files, a piece at a time.

#include <cstddef>
#include <cstdint>
#include <string>

// Piece sizes of 1 to 16 bytes, chosen by the input's length: a few KB of input then crosses
// hundreds of piece boundaries, and records straddle them at every alignment.
std::size_t FuzzPieceSize(std::size_t inputSize);

// One file, in a folder of this process's own, written anew for each input.
class CFuzzInputFile
{
public:
    // `name` is the file's name in the folder.
    explicit CFuzzInputFile(const std::string& name);
    ~CFuzzInputFile();
    CFuzzInputFile(const CFuzzInputFile&) = delete;
    CFuzzInputFile& operator=(const CFuzzInputFile&) = delete;

    // Replaces the file's content with the input; returns its path.
    const std::string& Write(const std::uint8_t* data, std::size_t size);

private:
    std::string m_folder;
    std::string m_path;
};
