#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>

// The family's string cipher: a repeating-key XOR whose key is the MD5 digest of a pass phrase
// written as 32 lowercase hexadecimal digits, with the enciphered bytes carried as uppercase
// hexadecimal text. Every peer that reads or writes enciphered data uses exactly this, so the
// byte-level rules here are a shared format, not a choice.
namespace zxe {

// The MD5 digest of the bytes as 32 lowercase hexadecimal digits.
QByteArray zxeMd5Hex(QByteArrayView text);

// XORs each data byte with the key's bytes in turn; byte i (counting from 1) meets key byte
// (offset + i) mod length, where 0 means the last one. An empty key leaves the data unchanged.
// Applying it twice with the same key and offset gives the data back.
QByteArray endecrypt(QByteArrayView data, QByteArrayView key, int32_t offset);

// XOR under the pass phrase's digest, written as two uppercase hexadecimal digits per byte.
QByteArray encrypt(QByteArrayView data, QByteArrayView passPhrase, int32_t offset);

// Reads the text as pairs of hexadecimal digits (either case; a last unpaired digit is ignored)
// and XORs the bytes under the pass phrase's digest.
QByteArray decrypt(QByteArrayView hexText, QByteArrayView passPhrase, int32_t offset);

} // namespace zxe
