/*
 * Checks the list of readable image formats and the suffix test applied to file names.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "ImageFormats.h"

using namespace dorvane;

TEST(ImageFormats, ListsTheCommonFormatsOnceEach)
{
    const QList<ImageFormat> formats = ReadableFormats();
    QStringList all = AllImagePatterns();
    for (const char* pattern : {"*.png", "*.jpg", "*.jpeg", "*.bmp", "*.gif"})
        EXPECT_TRUE(all.contains(QLatin1String(pattern))) << pattern;
    // removeDuplicates returns how many entries it dropped, so 0 means each pattern appears only
    // once across all formats.
    EXPECT_EQ(all.removeDuplicates(), 0);
    for (const ImageFormat& format : formats) {
        EXPECT_FALSE(format.description.isEmpty());
        EXPECT_FALSE(format.patterns.isEmpty());
    }
    // JPEG's two suffixes are one format.
    const auto jpeg = std::find_if(formats.begin(), formats.end(),
                                   [](const ImageFormat& f) { return f.patterns.contains("*.jpg"); });
    ASSERT_NE(jpeg, formats.end());
    EXPECT_TRUE(jpeg->patterns.contains("*.jpeg"));
}

TEST(ImageFormats, RecognisesImageSuffixesInAnyCase)
{
    // An upper-case suffix after a directory path still matches.
    EXPECT_TRUE(HasImageSuffix("a/b/photo.JPG"));
    EXPECT_TRUE(HasImageSuffix("scan.png"));
    EXPECT_FALSE(HasImageSuffix("notes.txt"));
    EXPECT_FALSE(HasImageSuffix("README"));
    // A name that is only the suffix, with no dot before it, does not count as an image.
    EXPECT_FALSE(HasImageSuffix("png"));
}
