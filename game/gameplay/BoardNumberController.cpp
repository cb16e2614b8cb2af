/*
 * Shows a count on two digit labels. SetPoints only stores the number; Update compares it with the
 * last one drawn and calls WriteDigits on a difference, so several changes within a frame cost one
 * rewrite.
 */
#include "game/gameplay/BoardNumberController.h"

#include <string>

#include "engine/core/GameObject.h"

void BoardNumberController::Start() {
    Points = 0;
    _number1 = DigitLabel("Number_1");
    _number2 = DigitLabel("Number_2");
}

Engine::Handle<Engine::Text> BoardNumberController::DigitLabel(const char* childName) const {
    // A missing child throws here; a child without a label throws when a digit is written.
    return Engine::Handle<Engine::Transform>(transform().Find(childName))->GetComponent<Engine::Text>();
}

void BoardNumberController::SetPoints() {
    Points = itemsCollected->Value();
    if (Points >= requestedItemsCount->Value()) breakBoard->Raise();
}

void BoardNumberController::Update() {
    if (Points == _lastPoints) return;
    _lastPoints = Points;
    WriteDigits();
}

void BoardNumberController::WriteDigits() {
    std::string digits = std::to_string(Points);
    // 7 becomes "07"; unpadded, it would land in the left label and leave the right one empty.
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    _number1->SetText(digits.substr(0, 1));
    _number2->SetText(digits.substr(1, 1));
}
