/*
 * Collects received bytes and cuts complete request frames out of them. feed() guesses a length
 * from the front bytes and lets the CRC decide whether a frame is there; bytes given up by feed()
 * or endOfSilence() gather in discarded_ until takeDiscarded() empties it.
 */
#include "frame_scanner.h"

#include "core/frame.h"

namespace co2::sensor {

namespace {

constexpr std::size_t shortestRequest = 8;

// Length of the frame at the front of the buffer, or 0 while the bytes do not tell it yet.
std::size_t frameLength(const Bytes &buffer)
{
    if (buffer.size() < 2)
        return 0;
    const std::uint8_t function = buffer[1];
    // Byte 6 holds the count of data bytes, so 7 bytes must be in. With 4 data bytes the frame has
    // 7 + 4 + 2 = 13.
    if (function == 0x0F || function == 0x10)
        return buffer.size() < 7 ? 0 : 9 + std::size_t{buffer[6]};
    return shortestRequest;
}

} // namespace

std::vector<Bytes> FrameScanner::feed(std::span<const std::uint8_t> bytes)
{
    buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
    std::vector<Bytes> frames;
    for (;;) {
        const std::size_t length = frameLength(buffer_);
        if (length == 0 || buffer_.size() < length)
            break;
        const auto end = buffer_.begin() + static_cast<std::ptrdiff_t>(length);
        if (hasValidCrc(std::span<const std::uint8_t>(buffer_.data(), length))) {
            frames.emplace_back(buffer_.begin(), end);
            buffer_.erase(buffer_.begin(), end);
        } else {
            // Only one byte goes, because a real frame may begin at the very next one.
            discarded_.push_back(buffer_.front());
            buffer_.erase(buffer_.begin());
        }
    }
    return frames;
}

void FrameScanner::endOfSilence()
{
    discarded_.insert(discarded_.end(), buffer_.begin(), buffer_.end());
    buffer_.clear();
}

Bytes FrameScanner::takeDiscarded()
{
    Bytes taken;
    taken.swap(discarded_);
    return taken;
}

} // namespace co2::sensor
