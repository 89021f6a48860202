/*
 * Thins a run's accepted passes to a bounded set of points that still holds each component's
 * extremes. Add numbers the passes as they come and appends them to Kept_, their values to the
 * flat Values_, N_ to a point; Thin compacts both alike, so an index means the same pass in each.
 * The newest pass is also held apart, for the readers to append when thinning has dropped it.
 */
#include "Trajectory.h"

#include <algorithm>

QUORVANE_EXTENDED_NAMESPACE_BEGIN

Trajectory::Trajectory(std::size_t Components, std::size_t Cap)
    : N_(Components), Cap_(std::max<std::size_t>(Cap, 4 * Components + 4)) {}

StepSink Trajectory::Sink() {
    return [this](const PassRecord& P) { Add(P); };
}

void Trajectory::Add(const PassRecord& P) {
    const Point Got{P.X, P.Step, P.AtMinimumStep, Received_++};
    Last_ = Got;
    LastValues_.assign(P.State, P.State + N_);
    // A column closes when a pass of the next one comes: only its extremes stay.
    if (Column_ > 1 && !Kept_.empty() && Got.Pass / Column_ != Kept_.back().Pass / Column_) {
        // With Column_ 4, pass 8 closes column 1, so From walks back to the first point kept of
        // passes 4 to 7.
        std::size_t From = Kept_.size() - 1;
        const std::uint64_t Closed = Kept_.back().Pass / Column_;
        while (From > 0 && Kept_[From - 1].Pass / Column_ == Closed) --From;
        Thin(From);
    }
    Kept_.push_back(Got);
    Values_.insert(Values_.end(), P.State, P.State + N_);
    // This ends because a column keeps at most 2 * N_ points, plus pass 0, and Cap_ is at least 4
    // * N_ + 4.
    while (Kept_.size() >= Cap_) {
        // Doubling merges whole neighbouring columns, whose joint extremes are among the points
        // already kept, so repeated thinning loses none.
        Column_ *= 2;
        Thin(0);
    }
}

// Keeps of the columns from the kept point From on those points that hold a component's
// smallest or largest value in their column (the first such), and the run's first point.
void Trajectory::Thin(std::size_t From) {
    std::size_t Write = From;
    for (std::size_t Start = From; Start < Kept_.size();) {
        const std::uint64_t Column = Kept_[Start].Pass / Column_;
        std::size_t End = Start;
        while (End < Kept_.size() && Kept_[End].Pass / Column_ == Column) ++End;
        std::vector<bool> Keep(End - Start, false);
        for (std::size_t C = 0; C < N_; ++C) {
            std::size_t Low = Start, High = Start;
            for (std::size_t I = Start + 1; I < End; ++I) {
                if (Values_[I * N_ + C] < Values_[Low * N_ + C]) Low = I;
                if (Values_[I * N_ + C] > Values_[High * N_ + C]) High = I;
            }
            Keep[Low - Start] = Keep[High - Start] = true;
        }
        if (Kept_[Start].Pass == 0) Keep[0] = true;
        for (std::size_t I = Start; I < End; ++I) {
            if (!Keep[I - Start]) continue;
            // Write never passes I, so compacting in place overwrites no point still to be read.
            Kept_[Write] = Kept_[I];
            std::copy(Values_.begin() + I * N_, Values_.begin() + (I + 1) * N_,
                      Values_.begin() + Write * N_);
            ++Write;
        }
        Start = End;
    }
    Kept_.resize(Write);
    Values_.resize(Write * N_);
}

std::vector<Trajectory::Point> Trajectory::Points() const {
    std::vector<Point> All = Kept_;
    if (Received_ != 0 && (All.empty() || All.back().Pass != Last_.Pass)) All.push_back(Last_);
    return All;
}

std::vector<Extended> Trajectory::States() const {
    std::vector<Extended> All = Values_;
    if (Received_ != 0 && (Kept_.empty() || Kept_.back().Pass != Last_.Pass))
        All.insert(All.end(), LastValues_.begin(), LastValues_.end());
    return All;
}

std::vector<Extended> Trajectory::State(std::size_t I) const {
    // An index past the kept points gives the newest pass, matching the point Points() may append.
    if (I < Kept_.size()) return {Values_.begin() + I * N_, Values_.begin() + (I + 1) * N_};
    return LastValues_;
}

QUORVANE_EXTENDED_NAMESPACE_END
