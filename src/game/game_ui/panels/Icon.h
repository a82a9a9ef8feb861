#pragma once
// A small icon made from its template: a frame image whose sprite shows it plain or coloured (a boss
// rank before and after it is met), and fades of every graphic under it. A fade in goes back to each
// graphic's alpha as the template made it, so an icon faded out can be faded in again.

#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/tasks/Task.h"

namespace Engine::UI {
class Graphic;
class Image;
}  // namespace Engine::UI

namespace GameUI::Panels {

class Icon : public Engine::Component {
public:
    void SetColored(bool isColored);
    // Every graphic of the icon's tree from alpha 0 to its own alpha, or to 0; the tasks end together.
    Engine::Task<> FadeIn(float time);
    Engine::Task<> FadeOut(float time);
    // The same without waiting.
    void StartFade(bool in, float time);

    Engine::UI::Image* frame = nullptr;
    std::string notColored;
    std::string colored;

private:
    // Every graphic of the tree with its authored alpha, taken at the first fade.
    const std::vector<std::pair<Engine::UI::Graphic*, float>>& Graphics();

    std::vector<std::pair<Engine::UI::Graphic*, float>> _graphics;
    bool _collected = false;
};

}  // namespace GameUI::Panels
