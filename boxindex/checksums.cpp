#include "boxindex/checksums.h"

#include <openssl/evp.h>

#include <array>

namespace boxindex {

struct Sha1::Context {
    struct Free {
        void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
    };
    std::unique_ptr<EVP_MD_CTX, Free> handle { EVP_MD_CTX_new() };
};

namespace {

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

}
