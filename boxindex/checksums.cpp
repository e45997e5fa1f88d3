/*
 * Wraps OpenSSL's digests and zlib's CRC in objects that take bytes piece by piece and give hex
 * text at the end. Contexts are started in the constructor and again after a result is taken, so
 * an object can be fed at once and reused for the next input. The two one-call helpers build such
 * an object, add the bytes and finish it.
 */
#include "boxindex/checksums.h"

#include <openssl/evp.h>
#include <zlib.h>

#include <array>
#include <cstdio>
#include <limits>

namespace boxindex {

struct Sha1::Context {
    struct Free {
        void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
    };
    std::unique_ptr<EVP_MD_CTX, Free> handle { EVP_MD_CTX_new() };
};

namespace {

    // The high four bits come first, so the byte 0x3F gives "3f".
    std::string hex(unsigned char const* digest, unsigned size)
    {
        constexpr std::string_view digits = "0123456789abcdef";
        std::string text;
        text.reserve(2 * size);
        for (unsigned at = 0; at < size; ++at) {
            text += digits[digest[at] >> 4];
            text += digits[digest[at] & 0x0f];
        }
        return text;
    }

}

Sha1::Sha1()
    : m_context(std::make_unique<Context>())
{
    EVP_DigestInit_ex(m_context->handle.get(), EVP_sha1(), nullptr);
}

Sha1::~Sha1() = default;

void Sha1::add(std::string_view bytes) { add(bytes.data(), bytes.size()); }

void Sha1::add(void const* bytes, std::size_t size) { EVP_DigestUpdate(m_context->handle.get(), bytes, size); }

std::string Sha1::hex_digest()
{
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest {};
    unsigned size = 0;
    // Finalising ends the OpenSSL context, so it has to be started again before another add. size
    // comes back as 20, giving 40 hex digits.
    EVP_DigestFinal_ex(m_context->handle.get(), digest.data(), &size);
    EVP_DigestInit_ex(m_context->handle.get(), EVP_sha1(), nullptr);
    return hex(digest.data(), size);
}

std::string sha1_hex(std::string_view bytes)
{
    Sha1 sha1;
    sha1.add(bytes);
    return sha1.hex_digest();
}

struct ChecksumSet::Context {
    struct Free {
        void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
    };
    std::unique_ptr<EVP_MD_CTX, Free> md5 { EVP_MD_CTX_new() };
    std::unique_ptr<EVP_MD_CTX, Free> sha1 { EVP_MD_CTX_new() };
    uLong crc32 { 0 };

    void start()
    {
        EVP_DigestInit_ex(md5.get(), EVP_md5(), nullptr);
        EVP_DigestInit_ex(sha1.get(), EVP_sha1(), nullptr);
        // The :: reaches zlib's function past the member of the same name; called with a null
        // buffer it gives the starting value.
        crc32 = ::crc32(0L, Z_NULL, 0);
    }
};

namespace {

    // Leaves the context finalised; finish calls start before the set can be fed again.
    std::string digest_of(EVP_MD_CTX* context)
    {
        std::array<unsigned char, EVP_MAX_MD_SIZE> digest {};
        unsigned size = 0;
        EVP_DigestFinal_ex(context, digest.data(), &size);
        return hex(digest.data(), size);
    }

}

ChecksumSet::ChecksumSet()
    : m_context(std::make_unique<Context>())
{
    m_context->start();
}

ChecksumSet::~ChecksumSet() = default;
// A moved-from set holds no context, so it must be assigned to before add or finish is called on
// it.
ChecksumSet::ChecksumSet(ChecksumSet&&) noexcept = default;
ChecksumSet& ChecksumSet::operator=(ChecksumSet&&) noexcept = default;

void ChecksumSet::add(std::string_view bytes)
{
    EVP_DigestUpdate(m_context->md5.get(), bytes.data(), bytes.size());
    EVP_DigestUpdate(m_context->sha1.get(), bytes.data(), bytes.size());
    // zlib takes at most a uInt at a time.
    while (!bytes.empty()) {
        // With a 32-bit uInt, 5 GiB goes in as 4294967295 bytes and then 1073741825, the running
        // CRC carried from one to the next.
        std::size_t part = std::min<std::size_t>(bytes.size(), std::numeric_limits<uInt>::max());
        m_context->crc32 = ::crc32(m_context->crc32, reinterpret_cast<Bytef const*>(bytes.data()), static_cast<uInt>(part));
        bytes.remove_prefix(part);
    }
}

Checksums ChecksumSet::finish()
{
    Checksums result;
    std::array<char, 16> crc {};
    // Padded to eight digits, so 0x1234 gives 00001234, and no input at all gives 00000000.
    std::snprintf(crc.data(), crc.size(), "%08lx", static_cast<unsigned long>(m_context->crc32));
    result.crc32 = crc.data();
    result.md5 = digest_of(m_context->md5.get());
    result.sha1 = digest_of(m_context->sha1.get());
    m_context->start();
    return result;
}

Checksums checksums_of(std::string_view bytes)
{
    ChecksumSet set;
    set.add(bytes);
    return set.finish();
}

}
