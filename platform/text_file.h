// Reading a file as a DOS text file.  Menu files and the files behind
// file-fed menus come from DOS, so every text read goes through here:
//   - a CR directly before a LF is not part of the text (CR LF reads as LF);
//   - a Ctrl-Z byte (1Ah) ends the file.
// Positions are byte offsets into the file as stored, so every value that
// tell() returns is a valid seek() position.  Reading is buffered; seeks
// that land inside the buffer cost nothing, and a seek just before the
// buffer loads the block that ends there, so walking backward byte by byte
// stays cheap.  Files written by the program use plain LF line ends and do
// not come through here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace platform {

class TextFile {
 public:
  // Opens the file for reading; null when it cannot be opened (or is a
  // directory), errno then telling why (EISDIR for a directory).  No memory
  // for its buffer is platform::out_of_memory.
  static std::unique_ptr<TextFile> open(const char* path);

  // Reads from an open descriptor (a pipe works too, without seeks); with
  // owns_fd the descriptor is closed with the object.
  explicit TextFile(int fd, bool owns_fd = true);
  ~TextFile();
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;

  // The next byte of text (0..255), or -1 at the end of the file, at a
  // Ctrl-Z or on a read error.
  int get_byte();

  // Like fgets: stores at most size - 1 bytes, up to and including the
  // first LF, and a NUL.  Returns the number of bytes stored (NUL bytes of
  // the file included), 0 at the end of the file.
  size_t read_line(char* buffer, size_t size);
  // The same with the fgets result: buffer, or null at the end of the file.
  char* gets(char* buffer, size_t size);

  // The position of the next byte.
  int64_t tell() const { return buffer_start_ + static_cast<int64_t>(index_); }
  // Moves to a position and clears the end-of-file state; false when the
  // descriptor cannot seek or the position is negative.
  bool seek(int64_t position);

  // True after a read met the end of the file (or a Ctrl-Z).
  bool at_end() const { return at_end_; }
  bool has_error() const { return error_; }
  // Clears the end-of-file and error state.
  void clear_state() {
    at_end_ = false;
    error_ = false;
  }

  // Block reads for walking backward: up to size bytes as stored (no CR or
  // Ctrl-Z handling) from position; the count read, 0 at the end, -1 when
  // the descriptor cannot be read at a position.  The text position is not
  // changed.
  int64_t read_raw(int64_t position, char* buffer, size_t size);
  // The size of the file in bytes as stored; -1 when unknown (a pipe).
  int64_t size() const;

 private:
  static constexpr size_t kBufferSize = size_t{64} * 1024;

  // Reads the block that holds position (with room before it when
  // backward is set); false at the end of the file or on an error.
  bool load(int64_t position, bool backward);
  // Makes index_ point at a byte; false at the end of the file.
  bool ensure_byte();

  int fd_;
  bool owns_fd_;
  bool seekable_;
  bool at_end_ = false;
  bool error_ = false;
  char* buffer_;
  size_t length_ = 0;  // bytes held in buffer_
  size_t index_ = 0;   // next byte in buffer_
  int64_t buffer_start_ = 0;
};

}  // namespace platform
