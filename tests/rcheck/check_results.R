# Computes again, from the raw data of an experiment, what the results file
# NAME.JSON gives, and prints one line per value: the JSON pointer of the
# value, the value (NA where the file must hold null) and the tolerance
# within which the file's value must agree.
#
#   Rscript check_results.R DATFILE SNTYPE FACTORS DUMMIES [CONFIRMFILE]
#
# DUMMIES names the dummy level of each factor as "p:q" (or "-" for none),
# separated by commas: "-,-,-,1:3". A two-level first factor is the dummy
# level 1:3.
#
# Two kinds of check:
# - The program's own arithmetic, in double precision: level averages of
#   the S/N ratios cut to two decimals, the two levels of a dummy level
#   merged, the overall mean of those averages, pooling by the rule of the
#   whole-number main effect, F, p-values, S', the contributions and the
#   intervals. These agree with the program's single precision to a
#   relative 1e-4 (p-values to 1e-4 absolute, contributions, shown with
#   two decimals, to 0.01). The error's sum of squares is the difference
#   of two sums of about TOTSUMSQ, so its single-precision error is of
#   TOTSUMSQ's size: it may be off by 1e-5 TOTSUMSQ, and what is formed
#   from its mean square Ve (F, S', the intervals) by as much more.
# - The exact analysis of variance, anova(lm()) on the same S/N ratios:
#   the sums of squares differ from the program's by what the cut of each
#   level average (at most 0.01, and as much again in the overall mean)
#   makes of them: at most sum over levels of n (2 |d| e + e^2), with e =
#   0.02, n the runs at the level and d its exact deviation from the mean.

args <- commandArgs(trailingOnly = TRUE)
datFile <- args[1]
type <- as.integer(args[2])
n <- as.integer(args[3])
dummies <- strsplit(args[4], ",")[[1]]
confirmFile <- if (length(args) >= 5) args[5] else ""

# One line per value; a vector's values get their index (from 0) after the
# pointer.
say <- function(pointer, value, tolerance) {
  tolerance <- rep_len(tolerance, length(value))
  for (k in seq_along(value))
    cat(if (length(value) > 1) paste0(pointer, "/", k - 1) else pointer,
        if (is.na(value[k])) "NA" else format(value[k], digits = 12),
        format(tolerance[k], digits = 6), "\n")
}
relative <- function(x) 1e-4 * abs(x) + 1e-5

# The data file: two text lines, then items separated by commas or line
# ends: NOBS, the ideal value, and the observations run by run.
items <- trimws(unlist(strsplit(readLines(datFile, warn = FALSE)[-(1:2)],
                                ",")))
values <- as.numeric(items[items != ""])
nobs <- values[1]
# The ideal value counts for smaller-the-better only; the other types take
# the observations as they are.
ideal <- if (type == 1) values[2] else 0
y <- matrix(values[2 + seq_len(9 * nobs)], nrow = 9, byrow = TRUE)

snOf <- function(y) {
  t <- abs(y - ideal)
  switch(type,
         -10 * log10(rowMeans(t^2)),
         -10 * log10(rowMeans(1 / t^2)),
         10 * log10(rowMeans(t)^2 / apply(t, 1, var)),
         10 * log10(rowMeans(t)^2))
}
sn <- snOf(y)
say("/data/snRatios", sn, relative(sn))

L9 <- cbind(c(1, 1, 1, 2, 2, 2, 3, 3, 3), c(1, 2, 3, 1, 2, 3, 1, 2, 3),
            c(1, 2, 3, 2, 3, 1, 3, 1, 2), c(1, 2, 3, 3, 1, 2, 2, 3, 1))
pairOf <- function(f) {
  if (dummies[f] == "-") return(NULL)
  as.integer(strsplit(dummies[f], ":")[[1]])
}
# A dummy level's two columns levels merged: the level of each run.
levelsOf <- function(f) {
  l <- L9[, f]
  p <- pairOf(f)
  if (!is.null(p)) l[l == p[2]] <- p[1]
  l
}
# Level averages of a run value by factor, the dummy pair merged as the
# mean of its two three-run averages, after `cut` of each.
averages <- function(v, cut) {
  M <- matrix(0, n, 3)
  for (f in 1:n) {
    for (l in 1:3) M[f, l] <- cut(mean(v[L9[, f] == l]))
    p <- pairOf(f)
    if (!is.null(p)) M[f, p] <- mean(M[f, p])
  }
  M
}

# Response tables: S/N averages cut to two decimals (a cut may land 0.01
# apart where single and double precision straddle it), the means' not.
M <- averages(sn, function(x) floor(x * 100) / 100)
means <- rowMeans(y)
Mmeans <- averages(means, identity)
for (f in 1:n) {
  say(sprintf("/responseTables/snRatio/%d/levels", f - 1), M[f, ], 0.0101)
  say(sprintf("/responseTables/snRatio/%d/delta", f - 1),
      max(M[f, ]) - min(M[f, ]), 0.0201)
  say(sprintf("/responseTables/means/%d/levels", f - 1), Mmeans[f, ],
      relative(Mmeans[f, ]))
}
# The variation: s and ln s of each run and their response tables.
if (nobs > 1) {
  s <- apply(y, 1, sd)
  say("/data/runStdDevs", s, relative(s))
  say("/data/runLnStdDevs", log(s), relative(log(s)))
  S <- averages(s, identity)
  LS <- averages(log(s), identity)
  for (f in 1:n) {
    say(sprintf("/responseTables/stdDev/%d/levels", f - 1), S[f, ],
        relative(S[f, ]))
    say(sprintf("/responseTables/lnStdDev/%d/levels", f - 1), LS[f, ],
        relative(LS[f, ]))
  }
}

# The program's analysis of variance.
dof <- sapply(1:n, function(f) if (is.null(pairOf(f))) 2 else 1)
overall <- mean(M)
SS <- sapply(1:n, function(f) 3 * sum((M[f, ] - overall)^2))
total <- sum((sn - overall)^2)
errorSquares <- abs(total - sum(SS))
errorDof <- 8 - sum(dof)
percent <- round(SS * 100 / total)
pooled <- percent < 30 / n | percent < 5
fe <- errorDof + sum(dof[pooled])
pooledSquares <- errorSquares + sum(SS[pooled])
say("/analysisOfVariance/overallMean", overall, relative(overall))
say("/analysisOfVariance/TOTSUMSQ", total, relative(total))
say("/analysisOfVariance/pooledError/degreesOfFreedom", fe, 0)
for (f in 1:n) {
  at <- sprintf("/analysisOfVariance/factors/%d/", f - 1)
  say(paste0(at, "sumOfSquares"), SS[f], relative(SS[f]))
  say(paste0(at, "mainEffectPercent"), percent[f], 0)
  say(paste0(at, "pooled"), as.numeric(pooled[f]), 0)
}
if (fe > 0) {
  Ve <- pooledSquares / fe
  VeTolerance <- relative(Ve) + 1e-5 * total / fe
  say("/analysisOfVariance/pooledError/meanSquare", Ve, VeTolerance)
  pure <- pooledSquares
  for (f in which(!pooled)) {
    at <- sprintf("/analysisOfVariance/factors/%d/", f - 1)
    F <- SS[f] / dof[f] / Ve
    say(paste0(at, "FRatio"), F, relative(F) + F * VeTolerance / Ve)
    say(paste0(at, "pValue"), pf(F, dof[f], fe, lower.tail = FALSE), 1e-4)
    say(paste0(at, "pureSumOfSquares"), SS[f] - dof[f] * Ve,
        relative(SS[f]) + dof[f] * VeTolerance)
    say(paste0(at, "contributionPercent"),
        (SS[f] - dof[f] * Ve) / total * 100, 0.0101)
    pure <- pure + dof[f] * Ve
  }
  for (f in which(pooled))
    say(sprintf("/analysisOfVariance/factors/%d/FRatio", f - 1), NA, 0)
  say("/analysisOfVariance/pooledError/contributionPercent",
      pure / total * 100, 0.0101)
  # The prediction's interval: the confirmation interval of four runs,
  # sqrt(F(0.05; 1, fe) Ve (1/neff + 1/4)), neff of the unpooled factors.
  neff <- 1 / (1 / 9 + sum(!pooled) * (1 / 3 - 1 / 9))
  half <- sqrt(qf(0.95, 1, fe) * Ve * (1 / neff + 1 / 4))
  say("/optimum/interval95/halfWidth", half,
      relative(half) + half * VeTolerance / Ve)
  if (confirmFile != "") {
    rows <- Filter(function(line) trimws(line) != "",
                   readLines(confirmFile, warn = FALSE))
    runs <- t(sapply(rows, function(line) {
      v <- as.numeric(strsplit(trimws(line), "[ ,\t]+")[[1]])
      v[!is.na(v)]
    }))
    snRuns <- snOf(runs)
    r <- nrow(runs)
    say("/confirmation/averageSnRatio", mean(snRuns),
        relative(mean(snRuns)))
    halfRuns <- sqrt(qf(0.95, 1, fe) * Ve * (1 / neff + 1 / r))
    say("/confirmation/interval/halfWidth", halfRuns,
        relative(halfRuns) + halfRuns * VeTolerance / Ve)
  }
} else {
  for (f in 1:n)
    say(sprintf("/analysisOfVariance/factors/%d/FRatio", f - 1), NA, 0)
  say("/optimum/band", NA, 0)
  say("/optimum/interval95", NA, 0)
}

# The exact analysis of variance of the same S/N ratios.
frame <- data.frame(sn = sn)
for (f in 1:n) frame[[LETTERS[f]]] <- factor(levelsOf(f))
exact <- suppressWarnings(
  anova(lm(as.formula(paste("sn ~", paste(LETTERS[1:n], collapse = "+"))),
           data = frame)))
e <- 0.02
for (f in 1:n) {
  l <- levelsOf(f)
  d <- tapply(sn, l, mean) - mean(sn)
  runs <- as.vector(table(l))
  bound <- sum(runs * (2 * abs(d) * e + e^2))
  say(sprintf("/analysisOfVariance/factors/%d/sumOfSquares", f - 1),
      exact[LETTERS[f], "Sum Sq"], bound)
}
