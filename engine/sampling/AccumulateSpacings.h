// Adds the spacings of one list of same-direction timing edges to a running
// pitch sum, each spacing first brought back to one timing period.
#pragma once

struct EdgeRecord;

namespace dm::sampling {

// `estimate` is the expected period (two modules) in thousandths of a raster
// step. A spacing that spans several periods because edges were missed is
// divided down; spurious edges that split a period are merged across.
void AccumulateSpacings(const EdgeRecord* edges, int count, long long estimate, long long& sum, long long& spans);

}  // namespace dm::sampling
