#pragma once
// The golden values of tests/golden/go-run.txt by name (the file says what each one is), for
// the C++ tests; the page's tests read the same file. A name the file lacks, or a file that
// cannot be read, is an exception, which fails the test that asked.
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>

#ifndef QUORVANE_GOLDEN_FILE
#error "QUORVANE_GOLDEN_FILE names tests/golden/go-run.txt (quorvane_test_support defines it)"
#endif

inline const std::string& Golden(const std::string& Name) {
    static const std::map<std::string, std::string> Values = [] {
        std::ifstream File(QUORVANE_GOLDEN_FILE);
        if (!File) throw std::runtime_error("cannot read " QUORVANE_GOLDEN_FILE);
        std::map<std::string, std::string> Read;
        for (std::string Line; std::getline(File, Line);) {
            const std::size_t Space = Line.find(' ');
            if (Line.empty() || Line[0] == '#' || Space == std::string::npos) continue;
            Read[Line.substr(0, Space)] = Line.substr(Space + 1);
        }
        return Read;
    }();
    const auto It = Values.find(Name);
    if (It == Values.end()) throw std::out_of_range("no " + Name + " in " QUORVANE_GOLDEN_FILE);
    return It->second;
}

// Field I (from 0) of a golden row "N;y;z;w".
inline std::string GoldenField(const std::string& Name, int I) {
    const std::string& Row = Golden(Name);
    std::size_t Begin = 0;
    for (int Field = 0; Field < I; ++Field) Begin = Row.find(';', Begin) + 1;
    return Row.substr(Begin, Row.find(';', Begin) - Begin);
}

// The list line "y(1)=0,0264769727841993" of a golden row: Letter is y, z or w.
inline std::string GoldenListLine(const std::string& Name, char Letter) {
    const int I = Letter == 'y' ? 1 : Letter == 'z' ? 2 : 3;
    return std::string(1, Letter) + "(" + GoldenField(Name, 0) + ")=" + GoldenField(Name, I);
}

// The same text under a point separator.
inline std::string WithPoint(std::string Text) {
    for (char& C : Text)
        if (C == ',') C = '.';
    return Text;
}
