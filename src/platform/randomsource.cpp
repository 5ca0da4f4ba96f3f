/*
 * Seeds the engine once from eight draws of system entropy.
 */
#include "platform/randomsource.h"

EngineRandomSource::EngineRandomSource()
{
    std::random_device rd;
    std::seed_seq seq{rd(), rd(), rd(), rd(), rd(), rd(), rd(), rd()};
    engine_.seed(seq);
}
