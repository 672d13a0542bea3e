// The editor toolkit's list of texts, and the pick window over one. The window itself has
// not joined yet: every pick answers cancelled.
#pragma once
#include <string>
#include <vector>

class CStrList {
public:
    CStrList() = default;
    CStrList(const CStrList&) = default;
    CStrList& operator=(const CStrList&) = default;
    virtual ~CStrList() = default;

    // Appends a copy of text (null counts as empty).
    void add(const char* text);
    // The text of a row; null outside the list.
    const char* get(int index) const;
    int count() const { return static_cast<int>(texts_.size()); }
    // The first row with this text, -1 when none.
    int indexOf(const char* text) const;
    virtual void clear() { texts_.clear(); }

protected:
    std::vector<std::string> texts_;
};

class CPickList : public CStrList {
public:
    // Greys a row out (off) or back.
    void enableItem(int index, bool on);
    bool isEnabled(int index) const;
    void setOkButtonText(const char* text) { okText_ = text ? text : ""; }
    // Null or empty hides the button.
    void setCancelButtonText(const char* text) { cancelText_ = text ? text : ""; }
    const std::string& okButtonText() const { return okText_; }
    const std::string& cancelButtonText() const { return cancelText_; }
    // The chosen row, negative when cancelled.
    int pick(const char* title, int startRow, int flag);
    void clear() override;

private:
    std::vector<int> disabled_;
    std::string okText_ = "OK";
    std::string cancelText_ = "Cancel";
};
