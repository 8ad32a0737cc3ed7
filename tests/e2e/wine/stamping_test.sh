#!/usr/bin/env bash
# The foreground window is stamped with "$c - $tt"; when another window comes
# to the front, the first gets its own caption back exactly, non-Latin text
# included, and the new one is stamped.
source "$(dirname "$0")/common.sh"

first="Отчёт — 日本語 ✓ עברית"
second="Plain window"

start_stampix
open_target a "$first"
wait_for 10 "a stamped" stamped_as a "$first"

open_target b "$second"
wait_for 10 "a given back its own caption" caption_is a "$first"
wait_for 10 "b stamped" stamped_as b "$second"

helper front a
wait_for 10 "b given back its own caption" caption_is b "$second"
wait_for 10 "a stamped again" stamped_as a "$first"
note "stamped, restored and stamped again"
