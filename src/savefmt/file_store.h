// Whole-file reads and durable replacement of one file; the only place that touches the file system.
// Stateless.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

enum class ReadResult { Ok, Missing, Error };

// Reads the whole file at path into bytes. Missing when nothing is there.
ReadResult ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes);

// Replaces the file at path with bytes so that a cut at any moment leaves either the old or the new
// file whole: write path + ".tmp" in the same folder, flush it to the device, rename it over path and
// flush the folder. False on any failure; the old file is then untouched.
bool ReplaceFileDurably(const std::string& path, std::span<const uint8_t> bytes);
