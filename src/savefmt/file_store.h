// Whole-file reads and durable replacement of one file; the only place that touches the file system.
// Stateless.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

enum class ReadResult { Ok, Missing, Error };

// Reads the whole file at path into bytes. Missing when nothing is there or what is there is not a plain
// file (a folder, a pipe, a device: never opened in a way that waits).
ReadResult ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes);

// Replaces the file at path with bytes so that a cut at any moment leaves either the old or the new
// file whole: write path + ".tmp" in the same folder, flush its data to the device, swap it with path
// and flush the folder. The old file is kept as path + ".old", whose blocks the next replacement writes
// over (a ".tmp" left behind is a write that was cut). False on any failure; the old file is then
// untouched.
bool ReplaceFileDurably(const std::string& path, std::span<const uint8_t> bytes);

// ReplaceFileDurably without the folder's flush: the new file is whole on the device, and its name is
// there once the folder is flushed (FlushFolderOf), so several files replaced together share one flush.
// With flushData false the data is left to the system's own write-back: a crash of the program still
// finds it whole, a power cut may not (for a second copy whose first is flushed).
bool ReplaceFile(const std::string& path, std::span<const uint8_t> bytes, bool flushData = true);
// Flushes the folder that holds path to the device: the renames into it survive a power cut.
bool FlushFolderOf(const std::string& path);

// Makes the folder and any missing above it (only the owner may enter). True when it is there after;
// otherwise *error says why.
bool MakeFolders(const std::string& folder, std::string* error);
// Whether a folder is at path (following links).
bool IsFolder(const std::string& path);

// CPU time (of the threads that called them) spent so far in ReplaceFile and FlushFolderOf, in
// nanoseconds: the file system's share of saving, for the benchmarks.
int64_t FileWriteCpuNs();
