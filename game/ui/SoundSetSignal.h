#pragma once
// A signal that carries the SoundSet to play, and its listener component for scene wiring
// ("SoundSetSignalListener": its "response" passes the set on, e.g. to AudioBehaviour.PlaySound).
#include "engine/data/Signal.h"
#include "engine/scene/SignalListener.h"
#include "game/ui/SoundSet.h"

class SoundSetSignal : public Engine::SignalOf<SoundSet*> {};

class SoundSetSignalListener : public Engine::SignalListenerOf<SoundSetSignalListener, SoundSetSignal, SoundSet*> {};
