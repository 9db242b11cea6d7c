#pragma once
// The benchmark's report: the runs' figures as Markdown tables, with each target's verdict.

#include "runs.h"

#include <QList>
#include <QString>

namespace co2::bench {

QString report(const BenchResults &results);

} // namespace co2::bench
