#pragma once
// The speed of a terminal as a number of baud, standard or not (Linux termios2).

namespace co2::sensor {

// The output speed of the terminal behind fd; 0 when it cannot be read. On a pseudo-terminal this
// is the speed that whoever opened the other end set last.
long lineSpeed(int fd);
// Sets both speeds; false when the terminal refuses.
bool setLineSpeed(int fd, long baud);

} // namespace co2::sensor
