#pragma once
// The benchmark's report: the runs' figures as Markdown tables, with each target's verdict.

#include "runs.h"

#include <QList>
#include <QString>

namespace co2::bench {

QString report(int seconds, const QList<CyclicResult> &runs, const QList<PeerResult> &peers, const CostResult &cost,
               const IdleResult &idle, const WatchResult &watch, const SimulatedDayResult &day);

} // namespace co2::bench
