#pragma once
// The cipher primitives of the secured store, thin over OpenSSL libcrypto.
#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Kelvo {

class Crypto {
public:
    using Bytes = std::vector<unsigned char>;
    enum class Padding { Pkcs7, None };

    static std::array<unsigned char, 16> Md5(std::string_view data);
    /// Two lowercase hexadecimal characters per byte, in byte order.
    static std::string ToHex(std::span<const unsigned char> bytes);
    /// Nothing unless text is an even number of hexadecimal characters.
    static std::optional<Bytes> FromHex(std::string_view text);

    /// PBKDF2 with HMAC-SHA1: length bytes of one continuous output stream.
    static std::optional<Bytes> Pbkdf2HmacSha1(std::string_view password, std::span<const unsigned char> salt,
                                               int iterations, std::size_t length);

    /// Standard Base64 with '=' padding, no line breaks.
    static std::string Base64Encode(std::span<const unsigned char> bytes);
    /// Strict: only the standard alphabet, length a multiple of 4, at most two '=' at
    /// the end. Anything else gives nothing.
    static std::optional<Bytes> Base64Decode(std::string_view text);

    /// AES-256 in CBC mode. Decryption gives nothing for a length that is not a whole
    /// number of blocks or, with Pkcs7, for bad padding.
    static std::optional<Bytes> Aes256CbcEncrypt(std::span<const unsigned char, 32> key,
                                                 std::span<const unsigned char, 16> iv,
                                                 std::span<const unsigned char> plain, Padding padding = Padding::Pkcs7);
    static std::optional<Bytes> Aes256CbcDecrypt(std::span<const unsigned char, 32> key,
                                                 std::span<const unsigned char, 16> iv,
                                                 std::span<const unsigned char> cipher, Padding padding = Padding::Pkcs7);
};

} // namespace Kelvo
