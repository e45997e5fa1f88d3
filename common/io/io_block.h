#pragma once
// Memory that blocks of a file are read into or written from, starting on a page. The
// C library places a large allocation 16 bytes past a page, and Linux copies a read of
// a file in the page cache into memory so placed about three times slower than into
// memory that starts on a 32-byte boundary (128 KiB reads of a file on tmpfs: 0.13 s
// against 0.042 s for 272 MB). Serves every row of `bash bench/run.sh` and
// `bash bench/tagmerge_bench.sh` that reads a file in blocks.
#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>

namespace common {

class IoBlock {
public:
    static constexpr std::size_t alignment = 4096;

    IoBlock() = default;
    // size bytes, all zero: every page is touched at once, so that the memory in use
    // does not depend on how much of the block a run fills.
    explicit IoBlock(std::size_t size) { resize(size); }

    // Makes the block size bytes long, all zero; the bytes it held are gone.
    void resize(std::size_t size)
    {
        if (size != m_size) {
            m_bytes.reset(size == 0 ? nullptr : new (std::align_val_t { alignment }) unsigned char[size]);
            m_size = size;
        }
        std::fill_n(m_bytes.get(), m_size, static_cast<unsigned char>(0));
    }

    unsigned char* data() { return m_bytes.get(); }
    unsigned char const* data() const { return m_bytes.get(); }
    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }

private:
    struct Release {
        void operator()(unsigned char* bytes) const { ::operator delete[](bytes, std::align_val_t { alignment }); }
    };

    std::unique_ptr<unsigned char[], Release> m_bytes;
    std::size_t m_size { 0 };
};

}
