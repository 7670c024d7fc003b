#pragma once

#include <QByteArray>
#include <QByteArrayView>

class QIODevice;

#include <cstdint>

// The receive side of the session's line framing: bytes as they arrived, from which complete
// lines (ended by CR LF only; a lone CR or LF is an ordinary byte of the line) and announced
// blocks are taken from the front. The search for CR LF resumes where the previous search
// stopped, so a long line that trickles in is not scanned again from its start on every arrival.
class LineBuffer
{
public:
    // A line that grows beyond this without its CR LF is a broken or hostile peer.
    static constexpr int64_t kMaxLineLength = 1024 * 1024;

    void Append(const QByteArray& bytes);
    // Reads up to `count` bytes from the device straight into the buffer; returns how many came.
    int64_t AppendFrom(QIODevice& device, int64_t count);
    // Makes room for `count` more bytes (a block whose size was announced and checked), so they
    // arrive without the buffer being copied as it grows and are taken without a copy.
    void Reserve(int64_t count);
    void Clear();

    // Bytes received and not yet taken.
    int64_t Size() const { return myData.size() - myStart; }
    // Those bytes, without taking them; valid until the buffer changes.
    QByteArrayView View() const { return QByteArrayView(myData).sliced(myStart); }
    bool HasLine();
    // True when no CR LF is buffered and the unfinished line is already longer than the cap.
    bool LineTooLong();

    // The first complete line without its CR LF; with peek false it is removed together with its
    // CR LF. Without a complete line it returns empty bytes and removes nothing.
    QByteArray ReadLine(bool peek);
    // Removes and returns the first `count` bytes (all of them when fewer are buffered).
    QByteArray Take(int64_t count);
    // Removes the first `count` bytes (all of them when fewer are buffered) without copying them
    // anywhere; the buffer keeps its room for the bytes to come.
    void Discard(int64_t count);

private:
    // Position of the CR of the first CR LF at or after myStart, or -1.
    int64_t FindLineEnd();
    void Compact();

    QByteArray myData;
    int64_t myStart = 0; // bytes before this were taken already
    int64_t myScanned = 0; // no CR LF starts before this position (at or after myStart)
};
