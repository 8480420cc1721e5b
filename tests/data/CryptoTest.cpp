#include "data/Crypto.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

using Kelvo::Crypto;

namespace {

Crypto::Bytes Hex(std::string_view text) {
    auto bytes = Crypto::FromHex(text);
    EXPECT_TRUE(bytes) << text;
    return bytes.value_or(Crypto::Bytes{});
}

std::span<const unsigned char> Span(std::string_view s) {
    return {reinterpret_cast<const unsigned char*>(s.data()), s.size()};
}

} // namespace

TEST(Crypto, Md5MatchesTheRfc1321Suite) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (auto [text, digest] : cases) EXPECT_EQ(Crypto::ToHex(Crypto::Md5(text)), digest) << '"' << text << '"';
}

TEST(Crypto, Pbkdf2HmacSha1MatchesRfc6070) {
    struct Case {
        std::string_view password, salt;
        int iterations;
        const char* derived;
    };
    using namespace std::string_view_literals;
    const Case cases[] = {
        {"password", "salt", 1, "0c60c80f961f0e71f3a9b524af6012062fe037a6"},
        {"password", "salt", 2, "ea6c014dc72d6f8ccd1ed92ace1d41f0d8de8957"},
        {"password", "salt", 4096, "4b007901b765489abead49d926f721d065a429c1"},
        {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096,
         "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
        {"pass\0word"sv, "sa\0lt"sv, 4096, "56fa6aa75548099dcc37d7f03425e0c3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.password) + " / " + std::to_string(c.iterations));
        auto derived = Crypto::Pbkdf2HmacSha1(c.password, Span(c.salt), c.iterations, std::strlen(c.derived) / 2);
        ASSERT_TRUE(derived);
        EXPECT_EQ(Crypto::ToHex(*derived), c.derived);
    }
    EXPECT_FALSE(Crypto::Pbkdf2HmacSha1("p", Span("s"), 0, 16));
}

TEST(Crypto, Base64MatchesRfc4648BothWays) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},          {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (auto [plain, encoded] : cases) {
        EXPECT_EQ(Crypto::Base64Encode(Span(plain)), encoded);
        auto decoded = Crypto::Base64Decode(encoded);
        ASSERT_TRUE(decoded) << encoded;
        EXPECT_EQ(std::string(decoded->begin(), decoded->end()), plain) << encoded;
    }
    Crypto::Bytes all(256);
    for (int i = 0; i < 256; ++i) all[i] = static_cast<unsigned char>(i);
    EXPECT_EQ(Crypto::Base64Decode(Crypto::Base64Encode(all)), all);
}

TEST(Crypto, Base64DecodeRefusesWhatIsNotStandardBase64) {
    for (const char* bad : {"Zg=", "Zg", "Z===", "====", "Zg=a", "Zm=v", "Zm9v!A==", " Zm9v", "Zm9v\n", "Zm9v-_8=",
                            "Zm9vYmFy====", "Zm9vYg==Zm9v"})
        EXPECT_FALSE(Crypto::Base64Decode(bad)) << '"' << bad << '"';
}

TEST(Crypto, Aes256CbcMatchesSp800_38aF25) {
    const auto key = Hex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
    const auto iv = Hex("000102030405060708090a0b0c0d0e0f");
    const auto plain = Hex("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
                           "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
    const auto cipher = Hex("f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
                            "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b");
    std::span<const unsigned char, 32> k(key.data(), 32);
    std::span<const unsigned char, 16> v(iv.data(), 16);

    EXPECT_EQ(Crypto::Aes256CbcEncrypt(k, v, plain, Crypto::Padding::None), cipher);
    EXPECT_EQ(Crypto::Aes256CbcDecrypt(k, v, cipher, Crypto::Padding::None), plain);

    // PKCS#7 adds one whole block of padding to a whole-block message.
    auto padded = Crypto::Aes256CbcEncrypt(k, v, plain);
    ASSERT_TRUE(padded);
    ASSERT_EQ(padded->size(), 80u);
    EXPECT_TRUE(std::equal(cipher.begin(), cipher.end(), padded->begin()));
    EXPECT_EQ(Crypto::Aes256CbcDecrypt(k, v, *padded), plain);

    // The vector's last plain block ends in 0x10 but is not sixteen 0x10: bad padding.
    EXPECT_FALSE(Crypto::Aes256CbcDecrypt(k, v, cipher));
    EXPECT_FALSE(Crypto::Aes256CbcDecrypt(k, v, std::span(cipher).first(15)));
    EXPECT_FALSE(Crypto::Aes256CbcDecrypt(k, v, Crypto::Bytes{}));
}
