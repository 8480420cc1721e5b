#pragma once
// Services the controller binds that nothing in the game calls yet: the
// duration formatter, best scores, the leaderboard and login.
#include <functional>
#include <string>

namespace Kelvo {

class IDataService;

class ITimeService {
public:
    virtual ~ITimeService() = default;
    /// "m:ss" under an hour, "h:mm:ss" from one hour; negative counts as 0.
    virtual std::string FormatDuration(double seconds) const = 0;
};

class TimeModule final : public ITimeService {
public:
    std::string FormatDuration(double seconds) const override;
};

class ILeaderBoardService {
public:
    virtual ~ILeaderBoardService() = default;
    virtual void ReportScore(const std::string& board, long long score) = 0;
};

class LeaderBoardMock final : public ILeaderBoardService {
public:
    void ReportScore(const std::string& board, long long score) override;
};

class IScoreService {
public:
    virtual ~IScoreService() = default;
    virtual long long GetBestScore(const std::string& key) = 0;
    /// Keeps the higher score and reports a new best to the leaderboard.
    virtual bool SetScore(const std::string& key, long long score) = 0;
};

class ScoreModule final : public IScoreService {
public:
    ScoreModule(IDataService& store, ILeaderBoardService& board) : m_Store(store), m_Board(board) {}
    long long GetBestScore(const std::string& key) override;
    bool SetScore(const std::string& key, long long score) override;

private:
    IDataService& m_Store;
    ILeaderBoardService& m_Board;
};

class ILoginService {
public:
    virtual ~ILoginService() = default;
    virtual void Login(std::function<void(bool)> callback) = 0;
    virtual bool IsLoggedIn() const = 0;
};

/// No account service: login fails.
class LoginMock final : public ILoginService {
public:
    void Login(std::function<void(bool)> callback) override {
        if (callback) callback(false);
    }
    bool IsLoggedIn() const override { return false; }
};

} // namespace Kelvo
