#pragma once
// Checksums of images and files: CRC-32 through zlib, MD5 and SHA-1 through OpenSSL's
// libcrypto; the only part of the program that sees either library. Bytes are fed in
// pieces; the digests come out as lower-case
// hex, the form collectors' DAT files and sha1sum give.
#include "boxindex/catalogue_types.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace boxindex {

class Sha1 {
public:
    Sha1();
    ~Sha1();
    Sha1(Sha1 const&) = delete;
    Sha1& operator=(Sha1 const&) = delete;

    void add(std::string_view bytes);
    void add(void const* bytes, std::size_t size);
    // The digest of everything added; the object starts over afterwards.
    std::string hex_digest();

private:
    struct Context;
    std::unique_ptr<Context> m_context;
};

// The SHA-1 of bytes held whole.
std::string sha1_hex(std::string_view bytes);

// The three checksums collectors' DAT files give for a file (CRC-32, MD5, SHA-1), taken
// in one pass over its bytes.
class ChecksumSet {
public:
    ChecksumSet();
    ~ChecksumSet();
    ChecksumSet(ChecksumSet&&) noexcept;
    ChecksumSet& operator=(ChecksumSet&&) noexcept;

    void add(std::string_view bytes);
    // The checksums of everything added; the object starts over afterwards.
    Checksums finish();

private:
    struct Context;
    std::unique_ptr<Context> m_context;
};

// The checksums of bytes held whole.
Checksums checksums_of(std::string_view bytes);

}
