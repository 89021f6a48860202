#pragma once
// Every accepted pass of a run kept for the plots and for the step size against x, from x0 on,
// in bounded memory: up to Cap points are kept as they come; beyond, the passes are taken in
// columns of consecutive passes (1, 2, 4 ... of them, doubled as needed) and of each column only
// the passes holding a component's smallest or largest value are kept, so that a plot never
// loses a peak. The first and the last pass are always kept.
//
//     Trajectory Steps(F.Size());
//     RunSystem(F, Settings, Initial, Watch, OnPoint, Steps.Sink());
//     for (const Trajectory::Point& P : Steps.Points()) ...
#include <cstddef>
#include <cstdint>
#include <vector>

#include "SystemSolve.h"

QUORVANE_EXTENDED_NAMESPACE_BEGIN

inline constexpr std::size_t DefaultTrajectoryCap = 300'000;

class Trajectory {
public:
    struct Point {
        Extended X;
        Extended Step;  // 0 for x0
        bool AtMinimumStep;
        std::uint64_t Pass;  // its number in the run, x0 being 0
    };

    explicit Trajectory(std::size_t Components, std::size_t Cap = DefaultTrajectoryCap);

    void Add(const PassRecord& Pass);
    // A sink that adds to this trajectory (which must outlive the run).
    StepSink Sink();

    // The passes kept, in the order of x; State(I) the I-th one's values.
    std::vector<Point> Points() const;
    std::vector<Extended> State(std::size_t I) const;
    // All the values, Components() to a point, in the order of Points().
    std::vector<Extended> States() const;
    std::size_t Components() const { return N_; }
    // Passes received, and passes in a column now (1 until the cap is reached).
    std::uint64_t Received() const { return Received_; }
    std::uint64_t Column() const { return Column_; }

private:
    void Thin(std::size_t From);

    std::size_t N_, Cap_;
    std::uint64_t Received_ = 0, Column_ = 1;
    std::vector<Point> Kept_;
    std::vector<Extended> Values_;
    Point Last_{};
    std::vector<Extended> LastValues_;
};

QUORVANE_EXTENDED_NAMESPACE_END
