// What every FOM reader fuzz target checks on a model that was read: it
// merges with itself unchanged, and takes the MOM classes and further merges
// without crashing (a refusal is an answer, a crash is not).
#pragma once

#include <cstdlib>
#include <qvrti/fom.h>

inline void checkFomModel(const qvrti::FomModule& model, qvrti::FomFlavour flavour) {
  qvrti::FomModule twice = model;
  try {
    qvrti::mergeFom(twice, model);
  } catch (const qvrti::FomError&) {
    std::abort();  // a model always agrees with itself
  }
  qvrti::FomModule withMom = model;
  qvrti::addMomClasses(withMom, flavour);
  try {
    qvrti::mergeFom(withMom, model);
    qvrti::FomModule empty;
    qvrti::mergeFom(empty, withMom);
  } catch (const qvrti::FomError&) {
  }
}
