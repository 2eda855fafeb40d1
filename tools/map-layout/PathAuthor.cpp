/*
 * Fills the levels between consecutive anchors by trying a fixed grid of zigzag shapes for each
 * stretch. authorPath varies the shape, lay turns it into points or rejects it, and slack scores
 * what is left by its tightest rule. All anchors are entered in Placed first and each winning
 * stretch is added to it, so a stretch keeps clear of later anchors as well as earlier stretches.
 * A finished stretch is not revisited, so one that cannot be filled ends the whole run with an
 * error.
 */
#include "PathAuthor.h"

#include <algorithm>
#include <limits>

namespace maplayout_tool {

namespace {

// Lower than any finite margin, so under the strict comparison in authorPath a candidate scored
// with it never becomes the best.
constexpr double kInfeasible = -std::numeric_limits<double>::infinity();

// The levels placed so far, for the spacing checks of the next stretch.
struct Placed {
    // Levels without a place yet hold (0, 0) here; known tells them apart.
    std::vector<Point> points;  // index level - 1
    std::vector<bool> known;
};

// With the default rules levels 28 and 29 need 140 between them, 29 and 30 need 160.
double frameGap(const PathRules& rules, int a, int b) {
    return isBig(a) || isBig(b) ? rules.bigFrameGap : rules.frameGap;
}

// The smallest margin by which the stretch's new points (levels first + 1 .. last - 1) keep the
// rules, against each other, against every level already placed and against the obstacles;
// kInfeasible when a point leaves the bounds.
double slack(int first, int last, const std::vector<Point>& fresh, const Placed& placed,
             const std::vector<Point>& obstacles, const PathRules& rules) {
    // The two ends come from placed, the levels between from fresh: for first 3 and last 30, level
    // 4 is fresh[0] and level 29 is fresh[25].
    auto at = [&](int level) -> const Point& {
        return level > first && level < last ? fresh[level - first - 1] : placed.points[level - 1];
    };
    double worst = std::numeric_limits<double>::infinity();
    for (int level = first + 1; level < last; ++level) {
        // The bounds are given for table points, so a big node's raise comes off before the test.
        // The 1e-9 lets a point lying on a bound pass despite rounding in the interpolation.
        const Point table = tablePoint(level, at(level));
        if (table.x < rules.xMin - 1e-9 || table.x > rules.xMax + 1e-9 || table.y < rules.yMin - 1e-9 ||
            table.y > rules.yMax + 1e-9)
            return kInfeasible;
    }
    // Starts at first, so the steps leaving and reaching the anchors are measured too. By default
    // a step of 200 between small frames leaves 200 - 158 = 42 below and 292 - 200 = 92 above, so
    // 42 counts.
    for (int level = first; level < last; ++level) {
        const double d = distance(at(level), at(level + 1));
        const double low = std::max(rules.stepMin, frameGap(rules, level, level + 1)) + rules.margin;
        worst = std::min({worst, d - low, rules.stepMax - rules.margin - d});
    }
    for (int level = first + 1; level < last; ++level) {
        const Point& p = at(level);
        for (int other = 1; other <= kLevelCount; ++other) {
            // Neighbours were measured as steps above, where the lower limit already includes
            // their frame gap.
            if (std::abs(other - level) <= 1) continue;
            const bool isFresh = other > first && other < last;
            if (isFresh && other < level) continue;  // each fresh pair once
            // An unplaced level would otherwise count as a node standing at (0, 0).
            if (!isFresh && !placed.known[other - 1]) continue;
            const double d = distance(p, at(other));
            worst = std::min(worst, d - frameGap(rules, level, other) - rules.margin);
        }
        for (const Point& o : obstacles) worst = std::min(worst, distance(p, o) - rules.obstacleGap - rules.margin);
    }
    return worst;
}

struct Segment {
    Point from, to;
    bool connector;  // the one-step climb of a turn at a side
};

// Splits `total` steps over the rows in proportion to their lengths, each row at least one.
bool shareSteps(const std::vector<double>& lengths, int total, std::vector<int>& steps) {
    // Every row needs a step of its own, so fewer steps than rows cannot be shared out.
    const int rows = static_cast<int>(lengths.size());
    if (total < rows) return false;
    double sum = 0;
    for (double l : lengths) sum += l;
    steps.assign(rows, 1);
    int left = total - rows;
    // With no length to compare, the spare steps go round the rows in turn.
    if (sum <= 0) {
        for (int i = 0; left > 0; i = (i + 1) % rows, --left) ++steps[i];
        return true;
    }
    // Each further step goes to the row whose steps are longest now.
    while (left-- > 0) {
        // Lengths 600 and 300 with 6 steps start at 1 and 1 and grow to 2/1, 3/1, 3/2 and 4/2,
        // which makes every step 150. A tie goes to the earlier row.
        int best = 0;
        for (int i = 1; i < rows; ++i)
            if (lengths[i] / steps[i] > lengths[best] / steps[best]) best = i;
        ++steps[best];
    }
    return true;
}

// A shape with n turns has n + 1 rows; left and right are the x at which rows turn.
struct Shape {
    bool startLeft;
    double climb;  // 0: rows meet in a point at a side; else the length of the climb there
    double left, right;
    bool evenRises;  // rows climb equally; else all rows climb at one slope
    int turns;
};

// The stretch's new points for one shape, or empty when its steps cannot keep the step rules.
std::vector<Point> lay(const Point& from, const Point& to, int steps, const Shape& shape, const PathRules& rules) {
    const int turns = shape.turns;
    std::vector<double> sides;
    // Turns alternate between the sides: three turns with startLeft give left, right, left.
    for (int j = 0; j < turns; ++j) sides.push_back(((j % 2 == 0) == shape.startLeft) ? shape.left : shape.right);
    std::vector<double> widths;
    double x = from.x;
    for (double side : sides) {
        widths.push_back(std::abs(side - x));
        x = side;
    }
    widths.push_back(std::abs(to.x - x));
    // The climbs are taken out of the total rise first. If they need more than there is, the rows
    // would have to run downwards, so the shape is rejected.
    const double rowRise = (to.y - from.y) - turns * shape.climb;
    if (rowRise < 0) return {};
    double widthSum = 0;
    for (double w : widths) widthSum += w;
    // Widths 400 and 800 sharing a rise of 300 get 100 and 200 at one slope, or 150 each when
    // even. Zero total width also uses the even split, which avoids dividing by zero.
    std::vector<double> rises;
    for (double w : widths)
        rises.push_back(shape.evenRises || widthSum <= 0 ? rowRise / widths.size() : rowRise * w / widthSum);

    std::vector<Segment> segments;
    Point at = from;
    for (int j = 0; j <= turns; ++j) {
        // The last row ends at the anchor itself, not at the summed rises, so rounding cannot
        // shift it.
        const Point end = j < turns ? Point{sides[j], at.y + rises[j]} : to;
        segments.push_back({at, end, false});
        at = end;
        if (j < turns && shape.climb > 0) {
            const Point top{at.x, at.y + shape.climb};
            segments.push_back({at, top, true});
            at = top;
        }
    }
    std::vector<double> rowLengths;
    for (const Segment& s : segments)
        if (!s.connector) rowLengths.push_back(distance(s.from, s.to));
    // Each climb uses exactly one step, and only the remaining steps are shared among the rows.
    const int connectorSteps = shape.climb > 0 ? turns : 0;
    std::vector<int> rowSteps;
    if (!shareSteps(rowLengths, steps - connectorSteps, rowSteps)) return {};
    for (size_t i = 0; i < rowLengths.size(); ++i) {
        // Rejecting a row here spares the much longer comparison with all levels in slack. Climbs
        // are not tested here; slack measures them as ordinary steps.
        const double step = rowLengths[i] / rowSteps[i];
        if (step < rules.stepMin + rules.margin || step > rules.stepMax - rules.margin) return {};
        if (rowSteps[i] > rules.rowStepsMax) return {};
    }

    std::vector<Point> points;
    size_t row = 0;
    for (const Segment& s : segments) {
        const int n = s.connector ? 1 : rowSteps[row++];
        // Counting from 1 leaves out the segment's start, which is the previous segment's end or
        // the anchor, so corners are not doubled.
        for (int i = 1; i <= n; ++i) {
            const double t = static_cast<double>(i) / n;
            points.push_back({s.from.x + (s.to.x - s.from.x) * t, s.from.y + (s.to.y - s.from.y) * t});
        }
    }
    // The segments yield one point per step, so removing the last leaves steps - 1 points. With at
    // least two steps that is never empty, which lets an empty result mean rejection.
    points.pop_back();  // the stretch's last point is the next given level
    return points;
}

}  // namespace

PathResult authorPath(const std::vector<Anchor>& anchors, const std::vector<Point>& obstacles,
                      const PathRules& rules) {
    PathResult result;
    Placed placed;
    placed.points.assign(kLevelCount, Point{});
    placed.known.assign(kLevelCount, false);
    // Levels index the tables directly, so each must lie in 1 to kLevelCount.
    for (const Anchor& a : anchors) {
        placed.points[a.level - 1] = placedPoint(a.level, a.point);
        placed.known[a.level - 1] = true;
    }
    if (anchors.empty() || anchors.front().level != 1 || anchors.back().level != kLevelCount) {
        result.error = "the anchors must hold the first and the last level";
        return result;
    }

    // These grids make 2 * 7 * 5 * 5 * 2 = 700 combinations for each turn count; the stretch from
    // 150 to 300 therefore tries 105,000 shapes.
    const double lefts[] = {rules.xMin + 20, 150, 180, 220, 260};
    const double rights[] = {rules.xMax, 930, 890, 850, 800};
    const double climbs[] = {0, 160, 180, 200, 230, 260, 290};
    for (size_t i = 0; i + 1 < anchors.size(); ++i) {
        const int first = anchors[i].level;
        const int last = anchors[i + 1].level;
        const int steps = last - first;
        // Adjacent anchors such as 361 and 362 have no level between them, and their given
        // distance is taken as it is.
        if (steps < 2) continue;
        const Point from = placed.points[first - 1];
        const Point to = placed.points[last - 1];
        std::vector<Point> best;
        double bestSlack = kInfeasible;
        for (bool startLeft : {true, false})
            for (double climb : climbs)
                for (double left : lefts)
                    for (double right : rights)
                        for (bool evenRises : {false, true})
                            for (int turns = 0; turns < steps; ++turns) {
                                const Shape shape{startLeft, climb, left, right, evenRises, turns};
                                const std::vector<Point> points = lay(from, to, steps, shape, rules);
                                if (points.empty()) continue;
                                const double s = slack(first, last, points, placed, obstacles, rules);
                                // Being strict, this keeps the first of equal candidates, so the
                                // loop order settles ties, as with zero turns, where the sides
                                // make no difference.
                                if (s > bestSlack) {
                                    bestSlack = s;
                                    best = points;
                                }
                            }
        // Points may exist and still break a rule, hence the second test. A score of 0 passes,
        // since slack has already taken off the margin. On failure result.placed stays empty.
        if (best.empty() || bestSlack < 0) {
            result.error = "no winding path keeps the rules between levels " + std::to_string(first) + " and " +
                           std::to_string(last);
            return result;
        }
        for (int level = first + 1; level < last; ++level) {
            placed.points[level - 1] = best[level - first - 1];
            placed.known[level - 1] = true;
        }
    }
    result.ok = true;
    result.placed = placed.points;
    return result;
}

}  // namespace maplayout_tool
