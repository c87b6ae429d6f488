#!/usr/bin/env bash
# Retrains the shipped tagger model from the UD English EWT treebank and the
# WordNet dictionary, and reports its accuracy on the development set.
#   tools/train-tagger.sh [DATA_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
data=${1:-"$here/../shared/data/ud-english-ewt"}
bash "$here/scripts/setup"
cmake -S "$here" -B "$here/build" -G Ninja >/dev/null
ninja -C "$here/build" partsong-train partsong-eval >/dev/null
"$here/build/partsong-train" \
  --train "$data/en_ewt-ud-train.conllu" --dev "$data/en_ewt-ud-dev.conllu" \
  --wordnet /usr/share/wordnet --epochs 10 --folds 10 --prune 0.5 \
  --lexicon-min 5 --sure-min 20 --sure-share 0.99 --confident-margin 20 --seed 1 \
  --casual-share 0.5 --clause-share 1.0 --clause-pair-share 0.6 --held-out-lexicon 1 --runs 3 \
  --out "$here/resources/tagger/partsong-en.model"
"$here/build/partsong-eval" "$data/en_ewt-ud-dev.conllu" --model "$here/resources/tagger/partsong-en.model"
