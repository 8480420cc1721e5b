#include "wsp/solver/Tube.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace Kelvo::WSP::Solver {

std::string Tube::GetInfoString() const {
    std::string text;
    text.reserve(balls.size());
    for (int ball : balls) text.push_back(static_cast<char>(97 + ball));
    return text;
}

void Tube::AddBallAtTop(int ball) {
    if (Count() >= size) engine::Log::Error("add ball more than tube size");
    balls.push_back(ball);
}

void Tube::AddBallAtBot(int ball) {
    if (Count() >= size) engine::Log::Error("add ball more than tube size");
    balls.insert(balls.begin(), ball);
}

void Tube::RemoveBallAtTop() {
    if (balls.empty()) {
        engine::Log::Error("remove ball on empty tube");
        return;
    }
    balls.pop_back();
}

void Tube::RemoveBallAtBot() {
    if (balls.empty()) {
        engine::Log::Error("remove ball on empty tube");
        return;
    }
    balls.erase(balls.begin());
}

int Tube::GetTopColor() const { return balls.empty() ? 0 : balls.back(); }
int Tube::GetBotColor() const { return balls.empty() ? 0 : balls.front(); }
int Tube::GetSecondColor() const { return balls.size() < 2 ? -1 : balls[balls.size() - 2]; }

bool Tube::IsSameColor() const { return balls.empty() || IsSameColor(balls.front()); }

bool Tube::IsSameColor(int color) const {
    return std::all_of(balls.begin(), balls.end(), [color](int b) { return b == color; });
}

bool Tube::IsContainColor(int color) const {
    return std::find(balls.begin(), balls.end(), color) != balls.end();
}

bool Tube::IsSolve() const { return balls.empty() || (Count() == size && IsSameColor()); }

bool Tube::IsShuffle() const {
    if (balls.empty()) return true;
    if (Count() < size) return false;
    const int bottom = balls.front();
    const auto sameAsBottom = std::count(balls.begin(), balls.end(), bottom);
    return sameAsBottom < size - 1;
}

bool Tube::IsSameColorTop2() const {
    return balls.size() >= 2 && balls[balls.size() - 1] == balls[balls.size() - 2];
}

int Tube::CountTopBall() const {
    if (balls.empty()) return 0;
    auto it = std::find_if(balls.rbegin(), balls.rend(), [top = balls.back()](int b) { return b != top; });
    return static_cast<int>(it - balls.rbegin());
}

int Tube::CountBotBall() const {
    if (balls.empty()) return 0;
    auto it = std::find_if(balls.begin(), balls.end(), [bot = balls.front()](int b) { return b != bot; });
    return static_cast<int>(it - balls.begin());
}

} // namespace Kelvo::WSP::Solver
