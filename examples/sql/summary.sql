-- Three counts of the box in the merged index: its records, those that got a description
-- and a category, and those whose name the list does not hold.
SELECT count(*),
       count(CASE WHEN description <> '' AND category <> '' THEN 1 END),
       count(CASE WHEN file NOT IN (SELECT substr(rtrim(line, char(13)), 2, 12) FROM listline) THEN 1 END)
  FROM merged WHERE volume IN (SELECT vol FROM boxfile);
