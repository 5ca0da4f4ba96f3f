#pragma once
#include <QString>
#include <cstdint>

// "$ " followed by coins / 100 in the shortest decimal form: 150 -> "$ 1.5".
QString dollars(std::int64_t coins);
