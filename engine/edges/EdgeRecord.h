// One edge found by CEdgeTracker along a line or a value profile.
#pragma once

struct EdgeRecord {
    int Ordinal = 0;    // running number of the edge within its scan, from 1
    int Position = 0;   // index along the line (0 = start point) or the profile
    int Direction = 0;  // +1 values fall along the line, -1 they rise
    int SubPixel = 0;   // peak offset in hundredths of a point, modulo 100
    int Strength = 0;   // window gradient at the edge (the run's maximum)
};
