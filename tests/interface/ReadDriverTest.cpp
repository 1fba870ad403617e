#include <gtest/gtest.h>

#include <vector>

#include "DMReader.h"

// Reaches the driver's private services.
struct DMReadTestAccess {
    static void Prepare(CcDMRead& r, CcDMCode& c, long long deadline)
    {
        r.Code = &c;
        r.Deadline = deadline;
    }
    static int CheckTimeout(CcDMRead& r) { return r.CheckTimeout(); }
    static void Probe(const CcDMRead& r, double s, int (&v)[4]) { r.ProbeVectors(s, v[0], v[1], v[2], v[3]); }
};

using A = DMReadTestAccess;

TEST(ReadDriver, TimeoutCheckAgainstTheDeadline)
{
    CcDMRead reader;
    CcDMCode code;
    A::Prepare(reader, code, 0);
    EXPECT_EQ(A::CheckTimeout(reader), 0);
    EXPECT_EQ(code.GetError(), 0);
    A::Prepare(reader, code, 1);  // long past
    EXPECT_EQ(A::CheckTimeout(reader), 1);
    EXPECT_EQ(code.GetError(), 138);
}

TEST(ReadDriver, ProbeVectors)
{
    CcDMRead reader;
    CcDMCode code;
    A::Prepare(reader, code, 0);
    int v[4];
    A::Probe(reader, 0.0, v);
    EXPECT_EQ(v[0], 3);
    EXPECT_EQ(v[1], 0);
    EXPECT_EQ(v[2], 0);
    EXPECT_EQ(v[3], 6);
    A::Probe(reader, 1.0, v);
    EXPECT_EQ(v[0], 2);
    EXPECT_EQ(v[1], 2);
    EXPECT_EQ(v[2], 4);
    EXPECT_EQ(v[3], 4);
}

TEST(ReadDriver, NegativeTimeoutEndsTheReadAtOnce)
{
    std::vector<unsigned char> white(200 * 200, 255);
    CDib image;
    image.Attach(white.data(), 200, 200, 200, 8);
    CcDMCode code;
    code.SetAutoSize();
    code.SetTimeout(-1);
    CcDMRead reader;
    EXPECT_EQ(reader.Read(&image, &code), 16);
    EXPECT_EQ(code.GetError(), 138);
    EXPECT_GT(code.GetExecTime(), 0.0);
}

TEST(ReadDriver, MissingArgumentsAreRefused)
{
    CcDMRead reader;
    CcDMCode code;
    CDib image;
    EXPECT_EQ(reader.Read(nullptr, &code), 16);
    EXPECT_EQ(reader.Read(&image, nullptr), 16);
}
