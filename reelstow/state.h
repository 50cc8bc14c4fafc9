// Reelstow's program state: the named variables through which its steps
// communicate, each with the type whose arithmetic the image depends on (the
// float counts and addresses, the 32-bit positions). At start every number is 0,
// every text empty, every array element 0 or empty. Array bounds are
// inclusive, so KLA_NAME has the elements 0..3000.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/console.h"
#include "common/binary_file.h"

namespace reelstow {

struct State {
  explicit State(common::Console& console_) : console(console_) {}
  State(const State&) = delete;
  State& operator=(const State&) = delete;

  common::Console& console;

  /// The German or the English text, by SPRACHE.
  std::string_view say(std::string_view german, std::string_view english) const {
    return SPRACHE == "de" ? german : english;
  }

  // Arrays and fixed texts.
  std::array<std::string, 3001> KLA_NAME{};
  std::array<std::string, 3001> KLA_ADR{};
  std::array<float, 65536> PLAYLIST{};
  std::array<float, 17> KAPITEL{};
  std::array<std::int32_t, 17> KAPITEL_AUDIO{};
  std::array<float, 256> LUP{};
  std::string BILD;
  std::string WAVE;

  // Shared scalars.
  std::string SPRACHE;
  std::string S;
  std::string A;
  float I = 0;
  float J = 0;
  float ANZAHL_KLA = 0;
  float WAV_GEFUNDEN = 0;
  std::string WAV_NAME;
  float ANZAHL_METAZEILEN = 0;
  float ANZAHL_PL_EINTRAEGE = 0;
  float PLAYLIST_VORH = 0;
  float WAVSTART = 0;
  float WAVSAMPLERATE = 0;
  float WAVBITS = 0;
  float WAV_LAENGE_AUFGERUNDET = 0;
  std::int32_t WAV_LAENGE = 0;
  std::string DATEINAME;
  float INDEXSTART = 0;
  float KAPITELSTART = 0;
  float VIDEOSTART = 0;
  std::int32_t INFOSCREENSTART = 0;
  std::int32_t BILDSTART = 0;
  std::string BILDTYP;
  float VIDEOENDE = 0;
  float ZEILE = 0;
  std::int32_t WAVPOS = 0;
  float GESCHWINDIGKEIT = 0;
  float VERHALTEN_VIDEO = 0;
  float VERHALTEN_STOP_ENDE = 0;
  float VERHALTEN_AUDIO_VIDEONEUSTART = 0;
  float VERHALTEN_AUDIO_SAMPLEENDE = 0;
  float RAHMENFARBE = 0;
  float INFOSCREEN_VORH = 0;
  float INFOSCREEN_RAHMENFARBE = 0;
  float INFOSCREEN_HINTERGRUNDFARBE = 0;
  float INFOSCREEN_TEXTFARBE = 0;
  float KAPITEL_VORH = 0;
  float ANZAHL_KAPITEL = 0;
  std::string META;

  /// The image file, open from image creation to the completion.
  std::optional<common::BinaryFile> image;

  // Variables of the picture steps.
  float BILDBYTES = 0;

  // Variables of the WAV check and the playback settings.
  float DATEILAENGE = 0;
  float WAV_NICHTSTANDARD = 0;
  float WAVKANAELE = 0;
  float SAMPLERATE_2 = 0;
  std::int32_t FREIERSPEICHER = 0;
  std::string GESCHWINDIGKEIT_MIN;
  float OPTION_VIDEO = 0;

  // Variables of the info screen.
  float INFOSCREEN_TXT = 0;
  std::string LEERZEILE;
  std::string MAX31;
  std::string MAX39;
  std::string FRAGE;
  std::string INFOSCREEN_ZEILE;
  /// The 1000 screen codes of the info screen, composed row by row.
  std::string INFOSCREEN;
  float LAENGE_S_GES = 0;
  float LAENGE_M = 0;
  float LAENGE_S = 0;
  std::string LAENGE;
  std::string FPS;
  std::string FRAMES;

  // Variables of the chapters and audio jump marks.
  float CHAPTERS_TXT = 0;
  float KAPITEL_GUELTIG = 0;
  float VERHALTEN_VIDEO_KAPITEL = 0;
  float KAPITEL_AUDIO_VORH = 0;
  float ANZAHL_KAPITEL_AUDIO = 0;
  float CHAPTERS_AUDIO_TXT = 0;
  std::int32_t KAPITEL_AUDIO_SPRUNG = 0;

  // Variables of the audio target and the variant files.
  float MEHREREDATEIEN = 0;
  float AKTUELLEDATEI = 0;
  std::string SID;
  std::string FUER;
  std::string ERZ;
  std::string DAT;
  std::string UND;
  std::string DATEISUFFIX;
  std::int32_t BLOCK = 0;
  float SAMPLE = 0;
  std::string NEWWAVEPART;
  std::string NEWWAVE;
  float SIDTYP = 0;
  float TONFORMAT = 0;
  std::string SID_INFO;
  std::string SID_SCR;
};

}  // namespace reelstow
