# The two commands a new user needs: `make play` and `make test`. Each installs what is missing first.
PRESET ?= release
BUILD_DIR := build/$(PRESET)
# CI treats warnings as errors; a local build only shows them.
CMAKE_FLAGS := $(if $(CI),-DQUINTARO_WERROR=ON,)

.PHONY: deps configure build game play test bench levelcheck difficulty shots screens end-screens reward-screens language-shots powerup-shots clips clean

deps:
	@scripts/deps.sh

configure: deps
	cmake --preset $(PRESET) $(CMAKE_FLAGS) >/dev/null

# Everything: the game, tests, benchmarks and tools.
build: configure
	cmake --build --preset $(PRESET)

# Only what the game needs: the executable with its fonts and the modules it loads (the font
# cutter runs as the fonts' build step). No test, benchmark or tool is built.
game: configure
	cmake --build --preset $(PRESET) --target quintaro

play: game
	@scripts/play.sh $(BUILD_DIR) $(ARGS)

test: build
	ctest --preset $(PRESET)

# The product's benchmarks, then the save codec against the runtime's serialiser.
bench: build
	$(BUILD_DIR)/tools/bench/quintaro-bench $(ARGS)
	$(BUILD_DIR)/tests/interop/nrbf-peer-bench $(ARGS)

# Every level file checked and played by the autoplayer, with 300 procedural seeds, then the
# difficulty section: each designed level played by the person model (GAMES times per aim error
# and route).
levelcheck: build
	$(BUILD_DIR)/tools/bot/quintaro-levelcheck --seeds $(or $(SEEDS),300) --jobs $(or $(JOBS),8) \
	  --difficulty-games $(or $(GAMES),6) --difficulty-json $(BUILD_DIR)/difficulty-levelcheck.json

# The difficulty report: every designed level and the first ten procedural levels, 10 games each
# (5 a procedural level) at aim errors of 3, 6 and 10 % and both routes; on the curve the ramp is
# judged on (6 % and the nearest passer) 40 a stage, 100 on its stages not won in all 40, where the
# steps are judged, 200 a procedural level and 300 on the last stage, which each of those is held
# against; the tables, then the JSON's path. A part after one edit:
# ARGS="--stages 30-40 --kinds stage --routes next --sigmas 0.06".
difficulty: build
	$(BUILD_DIR)/tools/bot/quintaro-difficulty --games $(or $(GAMES),10) --curve-games $(or $(CURVE_GAMES),40) \
	  --unsure-games $(or $(UNSURE_GAMES),100) --procedural-games $(or $(PROCEDURAL_GAMES),5) \
	  --procedural-curve-games $(or $(PROCEDURAL_CURVE_GAMES),200) --last-stage-games $(or $(LAST_STAGE_GAMES),300) \
	  --jobs $(or $(JOBS),8) --json $(BUILD_DIR)/difficulty.json $(ARGS)

# One picture per colour theme, each of a different level in play, in build/<preset>/shots.
shots: build
	@scripts/theme-shots.sh $(BUILD_DIR)

# The main menu, play and settings at four window shapes, with their --dump-ui files, in
# build/<preset>/screens.
screens: build
	@scripts/screen-shots.sh $(BUILD_DIR)

# The win, lose and gift-result screens at four window shapes, reached by the autoplayer's
# touches, in build/<preset>/screens.
end-screens: build
	@scripts/end-screen-shots.sh $(BUILD_DIR)

# The main menu, settings, win, shop and daily screens in each of the twelve languages at
# 1080x1920 and 1920x1080, in build/<preset>/languages; fails when a text overflows its box.
language-shots: build
	@scripts/language-shots.sh $(BUILD_DIR)

# The continue, chest, reward and rate screens, the offers in play and the video ads over the
# game, at four window shapes, reached by touch, in build/<preset>/screens.
reward-screens: build
	@scripts/reward-screen-shots.sh $(BUILD_DIR)

# The power-ups and a pipe at work, one picture each, in build/<preset>/shots.
powerup-shots: build
	@scripts/power-up-shots.sh $(BUILD_DIR)

# The daily power-up screen's seven clips, played and recorded offscreen, into assets/clips.
clips: build
	$(BUILD_DIR)/tools/clips/quintaro-clips

clean:
	rm -rf build
