// One set of autopilot controls working two autopilot panels (a dual installation): it keeps
// which panel is selected, hands the head's buttons and readers to that one, and moves an
// engaged autopilot from one panel to the other. It holds no autopilot logic of its own.
#pragma once

#include <cstdint>

#include "core/subsystems/dependent.h"

class CAutopilotPanel;
class EventMessage;

class CAutopilotMasterPanel : public CDependent {
public:
    static const SClassInfo classRecord;

    CAutopilotMasterPanel();
    ~CAutopilotMasterPanel() override;
    CAutopilotMasterPanel(const CAutopilotMasterPanel&) = delete;
    CAutopilotMasterPanel& operator=(const CAutopilotMasterPanel&) = delete;

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void connect() override;
    CAutopilotMasterPanel* clone() const override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;
    void classSignature(char (&out)[5]) const override;

    virtual void select(std::int32_t n);
    virtual std::int32_t selection() const { return selection_; }
    virtual void transfer();
    virtual std::int32_t secondPanelSelected() const { return selection_ != 1 ? 1 : 0; }
    virtual void setRockerUp(std::int32_t v);
    virtual void setRockerDown(std::int32_t v);
    virtual void setRollLeft(std::int32_t v);
    virtual void setRollRight(std::int32_t v);
    virtual void setAutopilotEngaged(std::int32_t v);
    virtual void setFlightDirector(std::int32_t v);
    virtual void setYawDamper(std::int32_t v);
    virtual void setTurbulenceMode(std::int32_t v);
    virtual std::int32_t rockerUp() const;
    virtual std::int32_t rockerDown() const;
    virtual std::int32_t rollLeft() const;
    virtual std::int32_t rollRight() const;
    virtual std::int32_t autopilotEngaged() const;
    virtual std::int32_t flightDirector() const;
    virtual std::int32_t yawDamper() const;
    virtual std::int32_t turbulenceMode() const;
    virtual void updateCurrent();

    CAutopilotPanel* panel1() const { return panel1_; }
    CAutopilotPanel* panel2() const { return panel2_; }
    CAutopilotPanel* currentPanel() const { return currentPanel_; }

private:
    bool answerGet(std::uint32_t dataTag, EventMessage& message);
    bool answerSet(std::uint32_t dataTag, std::int32_t value);

    EventMessage* panelMessage1_ = nullptr;  // owned
    EventMessage* panelMessage2_ = nullptr;  // owned
    CAutopilotPanel* panel1_ = nullptr;
    CAutopilotPanel* panel2_ = nullptr;
    CAutopilotPanel* currentPanel_ = nullptr;
    std::int32_t selection_ = 0;
};
