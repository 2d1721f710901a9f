// Streams over memory for the line routines: an input holding given bytes, an output whose bytes
// can be read back.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace qm::test {

// A seekable input stream holding exactly `bytes` (a temporary file, so that an empty input and
// NUL bytes behave as in a real file).
class InputStream {
  public:
    explicit InputStream(std::string_view bytes) : stream_(std::tmpfile()) {
        EXPECT_NE(stream_, nullptr);
        if (stream_ != nullptr) {
            EXPECT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), stream_), bytes.size());
            std::rewind(stream_);
        }
    }
    InputStream(const InputStream&) = delete;
    InputStream& operator=(const InputStream&) = delete;
    ~InputStream() {
        if (stream_ != nullptr) {
            std::fclose(stream_);
        }
    }

    std::FILE* get() const { return stream_; }

    // What is left to read.
    std::string rest() const {
        std::string text;
        int c = 0;
        while ((c = std::getc(stream_)) != EOF) {
            text.push_back(static_cast<char>(c));
        }
        return text;
    }

  private:
    std::FILE* stream_;
};

// An output stream in memory.
class OutputStream {
  public:
    OutputStream() : stream_(open_memstream(&data_, &size_)) { EXPECT_NE(stream_, nullptr); }
    OutputStream(const OutputStream&) = delete;
    OutputStream& operator=(const OutputStream&) = delete;
    ~OutputStream() {
        if (stream_ != nullptr) {
            std::fclose(stream_);
        }
        std::free(data_);
    }

    std::FILE* get() const { return stream_; }

    // Everything written so far.
    std::string text() {
        std::fflush(stream_);
        return std::string(data_, size_);
    }

  private:
    char* data_ = nullptr;
    std::size_t size_ = 0;
    std::FILE* stream_;
};

}  // namespace qm::test
