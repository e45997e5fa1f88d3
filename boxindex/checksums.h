#pragma once
// Checksums of images and files through OpenSSL's libcrypto: the only part of the program
// that sees the hash library. Bytes are fed in pieces; the digest comes out as lower-case
// hex, the form collectors' DAT files and sha1sum give.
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

}
