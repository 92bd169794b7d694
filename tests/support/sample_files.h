#ifndef L9STATIC_TESTS_SUPPORT_SAMPLE_FILES_H_
#define L9STATIC_TESTS_SUPPORT_SAMPLE_FILES_H_

// A shrinkage study of a moulded part: four observations per experiment,
// smaller-the-better, ideal value 0. It suits any plan of three or four
// three-level factors and runs to the end of the analysis.
inline constexpr char kShrinkageDataFile[] =
    "SHRINKAGE\r\nPERCENT\r\n4, 0\r\n"
    "0.58, 0.59, 0.55, 0.52\r\n0.75, 0.80, 0.76, 0.74\r\n"
    "1.38, 1.37, 1.40, 1.30\r\n0.68, 0.68, 0.63, 0.70\r\n"
    "1.19, 1.31, 1.18, 1.16\r\n0.82, 0.78, 0.81, 0.76\r\n"
    "0.96, 1.00, 0.98, 0.95\r\n0.56, 0.61, 0.60, 0.62\r\n"
    "1.14, 1.19, 1.12, 1.14\r\n";

#endif  // L9STATIC_TESTS_SUPPORT_SAMPLE_FILES_H_
