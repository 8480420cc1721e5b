#include "data/Crypto.h"

#include <openssl/evp.h>

#include <climits>
#include <memory>

namespace Kelvo {
namespace {

// The EVP calls take int lengths; whole Base64 quanta keep chunks independent.
constexpr std::size_t ENCODE_CHUNK = 3 * (1u << 20);
constexpr std::size_t DECODE_CHUNK = 4 * (1u << 20);

bool IsBase64Char(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

struct CipherCtxFree {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};

std::optional<Crypto::Bytes> RunCipher(bool encrypt, const unsigned char* key, const unsigned char* iv,
                                       std::span<const unsigned char> input, Crypto::Padding padding) {
    if (input.size() > static_cast<std::size_t>(INT_MAX - 32)) return std::nullopt;
    std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree> ctx(EVP_CIPHER_CTX_new());
    if (!ctx || EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, key, iv, encrypt ? 1 : 0) != 1)
        return std::nullopt;
    EVP_CIPHER_CTX_set_padding(ctx.get(), padding == Crypto::Padding::Pkcs7 ? 1 : 0);
    Crypto::Bytes out(input.size() + 16);
    int written = 0;
    int last = 0;
    if (EVP_CipherUpdate(ctx.get(), out.data(), &written, input.data(), static_cast<int>(input.size())) != 1)
        return std::nullopt;
    if (EVP_CipherFinal_ex(ctx.get(), out.data() + written, &last) != 1) return std::nullopt;
    out.resize(static_cast<std::size_t>(written + last));
    return out;
}

} // namespace

std::array<unsigned char, 16> Crypto::Md5(std::string_view data) {
    std::array<unsigned char, 16> digest{};
    unsigned int size = 0;
    EVP_Digest(data.data(), data.size(), digest.data(), &size, EVP_md5(), nullptr);
    return digest;
}

std::string Crypto::ToHex(std::span<const unsigned char> bytes) {
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char b : bytes) {
        out.push_back(DIGITS[b >> 4]);
        out.push_back(DIGITS[b & 0x0f]);
    }
    return out;
}

std::optional<Crypto::Bytes> Crypto::FromHex(std::string_view text) {
    if (text.size() % 2 != 0) return std::nullopt;
    Bytes out;
    out.reserve(text.size() / 2);
    for (std::size_t i = 0; i < text.size(); i += 2) {
        int hi = HexValue(text[i]);
        int lo = HexValue(text[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out.push_back(static_cast<unsigned char>(hi * 16 + lo));
    }
    return out;
}

std::optional<Crypto::Bytes> Crypto::Pbkdf2HmacSha1(std::string_view password, std::span<const unsigned char> salt,
                                                    int iterations, std::size_t length) {
    if (iterations < 1 || password.size() > INT_MAX || salt.size() > INT_MAX || length > INT_MAX) return std::nullopt;
    Bytes out(length);
    if (PKCS5_PBKDF2_HMAC_SHA1(password.data(), static_cast<int>(password.size()), salt.data(),
                               static_cast<int>(salt.size()), iterations, static_cast<int>(length), out.data()) != 1)
        return std::nullopt;
    return out;
}

std::string Crypto::Base64Encode(std::span<const unsigned char> bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t at = 0; at < bytes.size(); at += ENCODE_CHUNK) {
        std::size_t n = std::min(ENCODE_CHUNK, bytes.size() - at);
        std::string chunk((n + 2) / 3 * 4 + 1, '\0');
        int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(chunk.data()), bytes.data() + at,
                                      static_cast<int>(n));
        out.append(chunk.data(), static_cast<std::size_t>(written));
    }
    return out;
}

std::optional<Crypto::Bytes> Crypto::Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::size_t padding = 0;
    if (!text.empty() && text.back() == '=') padding = text.size() >= 2 && text[text.size() - 2] == '=' ? 2 : 1;
    for (std::size_t i = 0; i < text.size() - padding; ++i)
        if (!IsBase64Char(static_cast<unsigned char>(text[i]))) return std::nullopt;

    Bytes out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t at = 0; at < text.size(); at += DECODE_CHUNK) {
        std::size_t n = std::min(DECODE_CHUNK, text.size() - at);
        Bytes chunk(n / 4 * 3);
        int written = EVP_DecodeBlock(chunk.data(), reinterpret_cast<const unsigned char*>(text.data() + at),
                                      static_cast<int>(n));
        if (written < 0) return std::nullopt;
        out.insert(out.end(), chunk.begin(), chunk.begin() + written);
    }
    // EVP_DecodeBlock counts the zero bytes that stand for the '=' padding.
    out.resize(out.size() - padding);
    return out;
}

std::optional<Crypto::Bytes> Crypto::Aes256CbcEncrypt(std::span<const unsigned char, 32> key,
                                                      std::span<const unsigned char, 16> iv,
                                                      std::span<const unsigned char> plain, Padding padding) {
    return RunCipher(true, key.data(), iv.data(), plain, padding);
}

std::optional<Crypto::Bytes> Crypto::Aes256CbcDecrypt(std::span<const unsigned char, 32> key,
                                                      std::span<const unsigned char, 16> iv,
                                                      std::span<const unsigned char> cipher, Padding padding) {
    return RunCipher(false, key.data(), iv.data(), cipher, padding);
}

} // namespace Kelvo
